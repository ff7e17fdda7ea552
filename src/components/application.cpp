#include "application.h"

#include "error_report.h"
#include "errors.h"
#include "menu.h"
#include "resources.h"

#include <cstdio>
#include <utility>

namespace components {

namespace {
TApplication TheApplication;
} // namespace

TApplication* const Application = &TheApplication;

TApplication::~TApplication()
{
    // Reached with something left only when the process exits without Run() or ReleaseAll(),
    // while its globals are being destroyed; the toolkit's own may be gone already, so
    // destroying windows now could crash. They are left to the operating system, held by a
    // global so that leak checkers see them as still in use.
    if (m_backend) {
        static auto* const abandonedForms = new std::vector<std::unique_ptr<TComponent>>(ReleaseComponents());
        static Backend* const abandonedBackend = m_backend.release();
        (void)abandonedForms;
        (void)abandonedBackend;
    }
}

void TApplication::Initialize(int& argc, char** argv, const ProgramInfo& program)
{
    if (m_backend)
        return;
    m_backend = CreateBackend(argc, argv);
    SetCurrentBackend(m_backend.get());
    m_title = m_backend->ExecutableTitle();
    if (m_title.empty())
        m_title = program.name;
    m_endedNotice = program.endedNotice;
    if (const auto icon = FindResource("MAINICON"))
        m_backend->SetApplicationIcon(icon->data);
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    m_forms.push_back(form.get());
    InsertComponent(std::move(form));
}

void TApplication::StartupFailed(const std::exception& error)
{
    // Through stdio: iostream would bring its locale machinery into every program.
    std::fprintf(stderr, "%s: %s\n", m_title.c_str(), NormalizedErrorMessage(error.what()).c_str());
    HandleException(error);
    m_exitCode = 1;
    Terminate();
}

void TApplication::Run()
{
    if (!m_terminated && MainForm()) {
        MainForm()->Show();
        m_backend->RunLoop();
    }
    // Done here, in the program's own flow: at process exit the toolkit's globals may
    // already be gone.
    ReleaseAll();
}

void TApplication::Terminate()
{
    m_terminated = true;
    if (m_backend)
        m_backend->Quit();
}

void TApplication::RunCommand(TMenuItem& item) noexcept
{
    // The one place where a command's error is caught: it ends the command and goes to the
    // central report, and never travels through the backend's frames. Once the application is
    // terminated no further command runs.
    if (m_terminated || m_commandRunning)
        return;
    m_commandRunning = true;
    try {
        item.Click();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("Unknown error"));
    }
    m_commandRunning = false;
}

void TApplication::RequestClose(TForm& form) noexcept
{
    if (!m_commandRunning)
        form.Close();
}

void TApplication::FormClosed(TForm& form)
{
    if (&form == MainForm())
        Terminate();
}

void TApplication::HandleException(const std::exception& error)
{
    if (!m_reportsErrors || !m_backend)
        return;
    const DialogAnswer answer = m_backend->ShowErrorDialog(m_title, ErrorReportText(error.what()));
    if (answer == DialogAnswer::Abort) {
        m_reportsErrors = false;
        Terminate();
    }
}

void TApplication::ReleaseAll()
{
    m_forms.clear();
    DestroyComponents();
    if (m_backend)
        m_backend->ShowEnded(m_endedNotice);
    SetCurrentBackend(nullptr);
    m_backend.reset();
}

} // namespace components
