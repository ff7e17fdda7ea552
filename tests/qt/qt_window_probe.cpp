// The window tests' probe for the Qt backend: reads the widgets behind the form.
#include "qt_window.h"
#include "window_probe.h"

#include <gtest/gtest.h>
#include <utility>

#include <QAccessible>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace testing_support {

namespace {

// Expects LF breaks only: "a\nb" becomes "a\r\nb", while a CR LF in the input would come out as CR
// CR LF. Going byte by byte works for UTF-8, where the byte of '\n' never occurs inside a longer
// character.
std::string WithCrLf(const QString& text)
{
    std::string result;
    for (const char c : text.toStdString()) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// An object as a screen reader reads it, through Qt's accessibility interface (which the
// AT-SPI bridge hands on as it is).
ReadOut ReadOutOf(QAccessibleInterface* accessible)
{
    // A missing object becomes a read-out of its own, so that a comparison fails with a readable
    // value.
    if (!accessible)
        return {"no object", ""};
    ReadOut read{"", WithCrLf(accessible->text(QAccessible::Name))};
    switch (accessible->role()) {
    case QAccessible::EditableText: read.role = "text box"; break;
    case QAccessible::StaticText: read.role = "static text"; break;
    case QAccessible::Graphic: read.role = "graphic"; break;
    case QAccessible::AlertMessage: read.role = "alert"; break;
    case QAccessible::PushButton: read.role = "push button"; break;
    // A role without a name here keeps its number, so a failed comparison shows which role was
    // found.
    default: read.role = "role " + std::to_string(accessible->role());
    }
    return read;
}

// What a screen reader finds inside: the objects below `accessible` but the containers that
// only group them.
void CollectReadOuts(QAccessibleInterface* accessible, std::vector<ReadOut>& parts)
{
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        if (!child || child->state().invisible)
            continue;
        // A container is replaced by its contents, however deep. An editable text counts as one
        // part even when it has children.
        if (child->childCount() > 0 && child->role() != QAccessible::EditableText)
            CollectReadOuts(child, parts);
        else
            parts.push_back(ReadOutOf(child));
    }
}

// Keeps a reference to the form and a plain pointer to its window and owns neither, so the form
// must outlive the probe.
class QtWindowProbe final : public WindowProbe {
public:
    // The comma operator shows the form before its window is looked up; the body then waits for
    // exposure, so that later readings come from a window on screen.
    explicit QtWindowProbe(components::TForm& form) : m_form(form), m_window((form.Show(), WindowOf(form)))
    {
        if (!QTest::qWaitForWindowExposed(m_window))
            ADD_FAILURE() << "the window was not shown";
    }

    std::string Title() override { return m_window->windowTitle().toStdString(); }
    // For a top-level window x() and y() include the frame, unlike geometry().
    std::pair<int, int> FramePosition() override { return {m_window->x(), m_window->y()}; }
    components::Size ClientSize() override
    {
        const QSize size = m_window->centralWidget()->size();
        return {size.width(), size.height()};
    }
    bool ShownNormally() override
    {
        // A minimized window still counts as visible in Qt, hence the further checks.
        return m_window->isVisible() && !m_window->isMinimized() && !m_window->isMaximized();
    }
    // The globe drawn for the title bar's and the task switcher's sizes, not one image scaled.
    bool HasIcon() override
    {
        const QList<QSize> sizes = m_window->windowIcon().availableSizes();
        return sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32));
    }

    std::vector<std::string> MenuCaptions(int barEntry) override
    {
        const QList<QAction*> bar = m_window->menuBar()->actions();
        QList<QAction*> entries = bar;
        // A negative index asks for the bar's own captions: -1 gives the top entries, 0 the
        // commands of the first one. An entry without a menu gives an empty list.
        if (barEntry >= 0)
            entries = bar.at(barEntry)->menu() ? bar.at(barEntry)->menu()->actions() : QList<QAction*>{};
        std::vector<std::string> captions;
        // What Qt shows of an entry's text, its mnemonic marks taken out by Qt's own rule.
        for (QAction* entry : entries)
            captions.push_back(entry->iconText().toStdString());
        return captions;
    }

    bool AnyEntryHasShortcutCheckOrImage() override
    {
        for (QAction* top : m_window->menuBar()->actions()) {
            QList<QAction*> entries{top};
            if (top->menu())
                entries += top->menu()->actions();
            for (QAction* entry : entries) {
                if (!entry->shortcut().isEmpty() || entry->isCheckable() || !entry->icon().isNull()
                    || entry->text().contains('&'))
                    return true;
            }
        }
        return false;
    }

    std::optional<ControlView> ControlAt(int left, int top) override
    {
        // Qualified, because this method's own name hides the free function. Only a direct child
        // whose top left corner is exactly at this point is found.
        QWidget* widget = testing_support::ControlAt<QWidget>(m_form, left, top);
        if (!widget)
            return std::nullopt;
        ControlView view;
        const QRect rect = widget->geometry();
        view.bounds = {rect.x(), rect.y(), rect.width(), rect.height()};
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            view.kind = "memo";
            view.text = WithCrLf(memo->toPlainText());
            if (memo->isReadOnly() && !(memo->textInteractionFlags() & Qt::TextEditable))
                view.traits.insert("read-only");
            if (memo->textInteractionFlags() & Qt::TextSelectableByMouse
                && memo->textInteractionFlags() & Qt::TextSelectableByKeyboard)
                view.traits.insert("selectable");
            if (memo->lineWrapMode() == QPlainTextEdit::WidgetWidth)
                view.traits.insert("wraps words");
            if (memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                view.traits.insert("no scroll bars");
            if (memo->frameWidth() > 0)
                view.traits.insert("border");
            // pixelSize() is -1 for a font set in points, which then gets no height trait.
            if (memo->font().pixelSize() > 0)
                view.traits.insert("font height " + std::to_string(memo->font().pixelSize()));
            // The first line's top lies at the document's margin unless the text is scrolled.
            QTextCursor cursor(memo->document());
            const QRect first = memo->cursorRect(cursor);
            cursor.movePosition(QTextCursor::End);
            const QRect last = memo->cursorRect(cursor);
            const int margin = qRound(memo->document()->documentMargin());
            // cursorRect() is relative to the viewport and moves with scrolling, so the first
            // line's offset is added back. With a margin of 4 and the last line's bottom at 99, an
            // unscrolled text gives 99 + 1 + (4 - 4) = 100; scrolled by 30 it gives 69 + 1 + (4 +
            // 26) = 100. The + 1 is there because QRect::bottom() is the last row inside the
            // rectangle.
            view.textHeight = last.bottom() + 1 + (margin - first.top());
            view.viewHeight = memo->viewport()->height();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            view.kind = "label";
            view.text = label->text().toStdString();
            const QFont font = label->font();
            if (font.bold())
                view.traits.insert("bold");
            view.traits.insert("font " + font.families().value(0).toStdString());
            if (font.pixelSize() > 0)
                view.traits.insert("font height " + std::to_string(font.pixelSize()));
        } else {
            view.kind = "image";
        }
        view.readOut = ReadOutOf(QAccessible::queryAccessibleInterface(widget));
        return view;
    }

    std::vector<std::pair<int, int>> StackingTopDown() override
    {
        std::vector<std::pair<int, int>> corners;
        // ControlsOf lists the lowest first; inserting each at the front turns A, B, C into C, B,
        // A.
        for (QWidget* widget : ControlsOf(m_form))
            corners.insert(corners.begin(), {widget->x(), widget->y()});
        return corners;
    }

    std::vector<std::uint32_t> ClientPixels(const components::Bounds& area) override
    {
        // grab() renders at the device pixel ratio, so the loops use the image's own size: at
        // ratio 2 an area of 10 by 10 gives 400 pixels, row by row from the top.
        const QImage shown = m_window->centralWidget()
                                 ->grab(QRect(area.left, area.top, area.width, area.height))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                pixels.push_back(shown.pixel(x, y));
        }
        return pixels;
    }

    void RequestClose() override { m_window->close(); }

    void Choose(int barEntry, int command) override
    {
        // trigger() runs the handler before it returns, so a command that opens a modal dialog
        // blocks here until the dialog closes.
        m_window->menuBar()->actions().at(barEntry)->menu()->actions().at(command)->trigger();
    }

private:
    components::TForm& m_form;
    QMainWindow* m_window;
};

} // namespace

// The decoded picture's pixels are in memory.
components::Bitmap DecodedPixels(const components::TGraphic& graphic)
{
    return graphic.Decoded();
}

std::unique_ptr<WindowProbe> ProbeWindow(components::TForm& form)
{
    return std::make_unique<QtWindowProbe>(form);
}

std::optional<DialogView> AnswerDialogWithEscape(const std::function<void()>& opening)
{
    // Read once the dialog's own loop runs; a timer that fires after the dialog has closed
    // finds nothing to do.
    auto seen = std::make_shared<std::optional<DialogView>>();
    // Both states are shared with the timer, which may fire after this function has returned, when
    // references to locals would dangle. `done` keeps such a late timer from reading and closing
    // some later dialog.
    auto done = std::make_shared<bool>(false);
    QTimer::singleShot(0, [seen, done] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (*done || !box)
            return;
        DialogView view;
        view.caption = box->windowTitle().toStdString();
        view.text = WithCrLf(box->text());
        for (QAbstractButton* button : box->buttons())
            view.buttons.push_back(button->text().toStdString());
        std::sort(view.buttons.begin(), view.buttons.end());
        if (box->defaultButton())
            view.defaultButton = box->defaultButton()->text().toStdString();
        view.errorSymbol = box->icon() == QMessageBox::Critical;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        view.readOut = ReadOutOf(accessible);
        CollectReadOuts(accessible, view.partsReadOut);
        std::sort(view.partsReadOut.begin(), view.partsReadOut.end());
        *seen = view;
        // Comes after all readings, as it closes the box and lets `opening` return.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    opening();
    *done = true;
    // Empty if no message box was open when the timer fired.
    return *seen;
}

void PostToLoop(std::function<void()> step)
{
    // With qApp as the context object the step runs from the event loop in its thread, not inside
    // this call, and is dropped if the application object is destroyed first.
    QTimer::singleShot(0, qApp, std::move(step));
}

} // namespace testing_support
