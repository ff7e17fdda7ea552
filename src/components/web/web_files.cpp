// File reading in the browser: the file is fetched from the page's folder, and the program waits
// for it (through ASYNCIFY), so that reading keeps the meaning it has on the desktop.
#include "components/errors.h"
#include "components/file_reader.h"
#include "web_page.h"

#include <cstddef>

namespace components {

FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes)
{
    const WebPage::Handle result = Page().FetchFile(fileName, static_cast<double>(maxBytes));
    const auto status = result["status"].as<std::string>();
    if (status == "missing")
        throw EFOpenError(OpenErrorMessage(fileName));
    if (status == "tooLarge")
        throw EStreamError(TooLargeMessage(fileName, static_cast<std::int64_t>(result["size"].as<double>()), maxBytes));
    if (status != "ok")
        throw EStreamError(ReadErrorMessage(fileName, result["reason"].as<std::string>()));

    const WebPage::Handle bytes = result["bytes"];
    const auto size = bytes["length"].as<std::size_t>();
    FileContent content{std::unique_ptr<unsigned char[]>(new unsigned char[size]), size};
    WebPage::CopyBytes(bytes, {content.data.get(), size});
    return content;
}

} // namespace components
