// The program's one window: a menu bar with two commands per planet, a read-only memo for the
// information, a bold label for the planet's name, a picture box and the pictures' credit.
// Everything is created from the stored description main_window.form.
#pragma once

#include "components/image.h"
#include "components/label.h"
#include "components/memo.h"
#include "components/menu.h"
#include "components/form.h"

using components::TImage;
using components::TLabel;
using components::TMainMenu;
using components::TMemo;
using components::TMenuItem;
using components::TObject;

class TForm1 : public components::TForm {
public:
    TForm1() : TForm("TForm1") {}

    const components::FormClassInfo& ClassInfo() const override;

    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMemo* Memo1 = nullptr;
    TMenuItem* Jupiter = nullptr;
    TMenuItem* MenuItem1 = nullptr;
    TMenuItem* Jupiter_Bild = nullptr;
    TMenuItem* Jupiter_Info = nullptr;
    TMenuItem* Mars_Bild = nullptr;
    TMenuItem* Uranus = nullptr;
    TMenuItem* Uranus_Info = nullptr;
    TMenuItem* Uranus_Bild = nullptr;
    TMenuItem* Venus = nullptr;
    TMenuItem* Venus_Info = nullptr;
    TMenuItem* Venus_Bild = nullptr;
    TMenuItem* Saturn = nullptr;
    TMenuItem* Mars = nullptr;
    TMenuItem* Mars_Info = nullptr;
    TMenuItem* Saturn_Info = nullptr;
    TMenuItem* Saturn_Bild = nullptr;

    void Jupiter_InfoClick(TObject* Sender);
    void Mars_BildClick(TObject* Sender);
    void Mars_InfoClick(TObject* Sender);
    void Jupiter_BildClick(TObject* Sender);
    void Uranus_InfoClick(TObject* Sender);
    void Uranus_BildClick(TObject* Sender);
    void Venus_InfoClick(TObject* Sender);
    void Venus_BildClick(TObject* Sender);
    void Saturn_BildClick(TObject* Sender);
    void Saturn_InfoClick(TObject* Sender);
    // "Beenden" closes the window like its close button.
    void MenuItem1Click(TObject* Sender);
};

extern TForm1* Form1;
