// A fresh temporary folder that is also the current directory while the object lives.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <system_error>

namespace testing_support {

// Keeps relative file names such as "saturn.png" inside its own folder. The current directory
// belongs to the whole process, so objects whose lifetimes overlap must end in reverse order of
// creation.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        // create_directory() returns false when the name is already taken, and another number is
        // then drawn. The loop therefore ends only with a folder this object made itself, which
        // the destructor may delete whole.
        do {
            m_path = std::filesystem::temp_directory_path() / ("orbiterra-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_path));
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    ~TempDir()
    {
        // The folder is left before it is removed, because Windows refuses to delete a process's
        // current directory.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    void Write(const std::string& name, std::span<const unsigned char> bytes) const
    {
        std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) const
    {
        Write(name, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

} // namespace testing_support
