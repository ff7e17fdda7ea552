/*
 * Fills the window's controls from the table Planeten when a menu command is chosen. ClassInfo()
 * ties names to the form's fields and handlers, so that the stored description can be connected to
 * them. The information commands rewrite Memo1, while the picture commands set Label1, Image1 and
 * the picture's accessible name; neither kind updates what the other shows, so memo and picture
 * can belong to different planets. The handlers use the control pointers unchecked, so these must
 * be filled before a command runs.
 */
#include "main_window.h"

#include "catalogue/planet_table.h"

#include <string>

// Starts null; the handlers below reach their controls through their own object, not through this
// pointer.
TForm1* Form1 = nullptr;

const components::FormClassInfo& TForm1::ClassInfo() const
{
    using components::Field;
    using components::Method;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries are member pointers, not addresses in one object, so one table serves any
    // instance. The compiler does not compare the strings with the members: renaming a member
    // leaves its string as it was.
    static const components::FormClassInfo info{
        {
            Field("Image1", &TForm1::Image1),
            Field("Label1", &TForm1::Label1),
            Field("Label2", &TForm1::Label2),
            Field("MainMenu1", &TForm1::MainMenu1),
            Field("Memo1", &TForm1::Memo1),
            Field("Jupiter", &TForm1::Jupiter),
            Field("MenuItem1", &TForm1::MenuItem1),
            Field("Jupiter_Bild", &TForm1::Jupiter_Bild),
            Field("Jupiter_Info", &TForm1::Jupiter_Info),
            Field("Mars_Bild", &TForm1::Mars_Bild),
            Field("Uranus", &TForm1::Uranus),
            Field("Uranus_Info", &TForm1::Uranus_Info),
            Field("Uranus_Bild", &TForm1::Uranus_Bild),
            Field("Venus", &TForm1::Venus),
            Field("Venus_Info", &TForm1::Venus_Info),
            Field("Venus_Bild", &TForm1::Venus_Bild),
            Field("Saturn", &TForm1::Saturn),
            Field("Mars", &TForm1::Mars),
            Field("Mars_Info", &TForm1::Mars_Info),
            Field("Saturn_Info", &TForm1::Saturn_Info),
            Field("Saturn_Bild", &TForm1::Saturn_Bild),
        },
        {
            Method("Jupiter_InfoClick", &TForm1::Jupiter_InfoClick),
            Method("Mars_BildClick", &TForm1::Mars_BildClick),
            Method("Mars_InfoClick", &TForm1::Mars_InfoClick),
            Method("Jupiter_BildClick", &TForm1::Jupiter_BildClick),
            Method("Uranus_InfoClick", &TForm1::Uranus_InfoClick),
            Method("Uranus_BildClick", &TForm1::Uranus_BildClick),
            Method("Venus_InfoClick", &TForm1::Venus_InfoClick),
            Method("Venus_BildClick", &TForm1::Venus_BildClick),
            Method("Saturn_BildClick", &TForm1::Saturn_BildClick),
            Method("Saturn_InfoClick", &TForm1::Saturn_InfoClick),
            Method("MenuItem1Click", &TForm1::MenuItem1Click),
        },
    };
    return info;
}

// Each command addresses its own row and spells out its steps, so that each can be read and
// changed on its own.

void TForm1::Mars_InfoClick(TObject*)
{
    // Without this the new lines would follow those of the command before.
    Memo1->Lines.Clear();
    // Row 0 is Mars, 1 Saturn, 2 Jupiter, 3 Uranus and 4 Venus. The numbers are fixed in the
    // handlers, so reordering the table means changing both handlers of each planet moved. The
    // "\r\n" is part of the added text; an EDIT control breaks lines at that pair.
    Memo1->Lines.Add("Durchmesser: " + std::to_string(Planeten[0].Durchmesser) + " km\r\n");
    Memo1->Lines.Add("Temperatur: " + std::to_string(Planeten[0].Temperatur) + " °C\r\n");
    Memo1->Lines.Add(Planeten[0].Beschreibung);
}

void TForm1::Saturn_InfoClick(TObject*)
{
    Memo1->Lines.Clear();
    // Saturn and Jupiter also empty the picture box here, while the other three information
    // commands leave the picture standing. Label1 keeps its caption either way.
    Image1->Picture->Clear();
    Memo1->Lines.Add("Durchmesser: " + std::to_string(Planeten[1].Durchmesser) + " km\r\n");
    Memo1->Lines.Add("Temperatur: " + std::to_string(Planeten[1].Temperatur) + " °C\r\n");
    Memo1->Lines.Add(Planeten[1].Beschreibung);
}

void TForm1::Jupiter_InfoClick(TObject*)
{
    Memo1->Lines.Clear();
    Image1->Picture->Clear();
    Memo1->Lines.Add("Durchmesser: " + std::to_string(Planeten[2].Durchmesser) + " km\r\n");
    Memo1->Lines.Add("Temperatur: " + std::to_string(Planeten[2].Temperatur) + " °C\r\n");
    Memo1->Lines.Add(Planeten[2].Beschreibung);
}

void TForm1::Uranus_InfoClick(TObject*)
{
    Memo1->Lines.Clear();
    Memo1->Lines.Add("Durchmesser: " + std::to_string(Planeten[3].Durchmesser) + " km\r\n");
    Memo1->Lines.Add("Temperatur: " + std::to_string(Planeten[3].Temperatur) + " °C\r\n");
    Memo1->Lines.Add(Planeten[3].Beschreibung);
}

void TForm1::Venus_InfoClick(TObject*)
{
    Memo1->Lines.Clear();
    Memo1->Lines.Add("Durchmesser: " + std::to_string(Planeten[4].Durchmesser) + " km\r\n");
    Memo1->Lines.Add("Temperatur: " + std::to_string(Planeten[4].Temperatur) + " °C\r\n");
    Memo1->Lines.Add(Planeten[4].Beschreibung);
}

// The label is set before the picture is loaded: when the file is missing or broken, the new
// name stands beside the previous picture. The picture is named for screen readers only once
// it is shown, so that the previous one keeps its own name.

void TForm1::Mars_BildClick(TObject*)
{
    Label1->SetCaption(Planeten[0].Name);
    // A failed load throws out of the handler, which is what skips the naming below; moving that
    // call above this line would give the previous picture the new planet's name.
    Image1->Picture->LoadFromFile(Planeten[0].Bilddatei);
    Image1->SetAccessibleName(Planeten[0].Name);
}

void TForm1::Saturn_BildClick(TObject*)
{
    Label1->SetCaption(Planeten[1].Name);
    Image1->Picture->LoadFromFile(Planeten[1].Bilddatei);
    Image1->SetAccessibleName(Planeten[1].Name);
}

void TForm1::Jupiter_BildClick(TObject*)
{
    Label1->SetCaption(Planeten[2].Name);
    Image1->Picture->LoadFromFile(Planeten[2].Bilddatei);
    Image1->SetAccessibleName(Planeten[2].Name);
}

void TForm1::Uranus_BildClick(TObject*)
{
    Label1->SetCaption(Planeten[3].Name);
    Image1->Picture->LoadFromFile(Planeten[3].Bilddatei);
    Image1->SetAccessibleName(Planeten[3].Name);
}

void TForm1::Venus_BildClick(TObject*)
{
    Label1->SetCaption(Planeten[4].Name);
    Image1->Picture->LoadFromFile(Planeten[4].Bilddatei);
    Image1->SetAccessibleName(Planeten[4].Name);
}

// Leaves the event loop alone and asks the form to close, so the form decides what closing means:
// one that is not the main form only hides.
void TForm1::MenuItem1Click(TObject*)
{
    Close();
}
