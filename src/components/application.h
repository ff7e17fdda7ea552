// The application object: it connects to the window system, owns the forms, runs the event
// loop and is the central error report for every error raised while an event is handled.
#pragma once

#include "backend.h"
#include "component.h"
#include "form.h"
#include "form_reader.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace components {

// What the program says of itself, for a platform that has no word of its own.
struct ProgramInfo {
    std::string name;        // the title of errors where no executable names the program
    std::string endedNotice; // the line left in place of the window once the program has
                             // ended, where that place stays on the screen (a page)
};

class TApplication : public TComponent, public FormHost {
public:
    TApplication() : TComponent("TApplication") {}
    ~TApplication() override;

    // Connects to the window system and sets the icon stored as "MAINICON". From here on errors
    // are reported through the error dialog. `program` is what the program says of itself.
    void Initialize(int& argc, char** argv, const ProgramInfo& program = {});

    // Creates a form of class F from its stored description and stores it in `reference`.
    // The first form created becomes the main form. A form that fails to build is reported
    // and ends the start-up: Run() then returns at once and ExitCode() is 1.
    template <typename F>
    void CreateForm(F*& reference)
    {
        try {
            auto form = std::make_unique<F>();
            LoadFormFromResource(*form);
            form->SetHost(*this);
            reference = form.get();
            AddForm(std::move(form));
        } catch (const std::exception& error) {
            StartupFailed(error);
        }
    }

    // Shows the main form and handles events until the application is terminated, then
    // releases the forms and the window system, so that all of it is gone before the
    // program's globals are.
    void Run();
    // Ends the event loop once the current event has been handled.
    void Terminate();
    bool Terminated() const { return m_terminated; }
    int ExitCode() const { return m_exitCode; }

    // The executable's file name without its extension (the program's name where there is no
    // executable).
    const std::string& Title() const { return m_title; }
    TForm* MainForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }

    // The central error report: a modal dialog with the message; OK goes on, Abort
    // terminates the application and no further error is shown.
    void HandleException(const std::exception& error);

    // Destroys the forms, then lets go of the window system. Run() ends with it; a program
    // that never runs the loop calls it before it returns from main().
    void ReleaseAll();

    // What the forms ask of their application. One thing at a time: a command, and the error
    // dialog it may open, end before the next event is handled, and what the user does
    // meanwhile is dropped here, a command as a request to close, as a modal dialog refuses it.
    void RunCommand(TMenuItem& item) noexcept override;
    void RequestClose(TForm& form) noexcept override;
    // Closing the main form terminates the application.
    void FormClosed(TForm& form) override;

private:
    void AddForm(std::unique_ptr<TForm> form);
    void StartupFailed(const std::exception& error);

    std::unique_ptr<Backend> m_backend;
    std::vector<TForm*> m_forms;
    std::string m_title;
    std::string m_endedNotice;
    bool m_terminated = false;
    bool m_commandRunning = false;
    bool m_reportsErrors = true;
    int m_exitCode = 0;
};

// The one application object; it lives for the whole process.
extern TApplication* const Application;

} // namespace components
