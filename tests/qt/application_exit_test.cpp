// A process that ends without running the loop (as the fuzzer does) must still end cleanly: at
// that point Qt's own globals may already be gone, so the layer must not destroy windows then.
#include "components/application.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

TEST(QtApplicationDeathTest, ExitWithoutRunningTheLoopEndsCleanly)
{
    EXPECT_EXIT(
        {
            testing_support::TempDir folder;
            folder.Write("mars.png", std::string("not a picture"));
            TForm1* form = nullptr;
            components::Application->CreateForm(form);
            form->Show();
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Ok)->click();
            });
            testing_support::MenuEntry(testing_support::WindowOf(*form), "Mars", "Bild")->trigger();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
