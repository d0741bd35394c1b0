// The material window's own controls as both shells name them: their labels, each with its
// mnemonic marked by '&', and what a reader adds.
#pragma once

namespace velantor::material_pages {

struct TControlText {
    const char* Label;
    const char* Description;
};

inline constexpr const char* kWindowTitle = "Velantor – Unterrichtsmaterial";
inline constexpr const char* kPageListLabel = "&Material:";
inline constexpr const char* kSettingsTitle = "Einstellungen";
inline constexpr TControlText kMakeButton{
    "&Erstellen", "erstellt das Material mit diesen Einstellungen (Eingabetaste)"};
inline constexpr TControlText kCancelButton{
    "Abbre&chen", "bricht das Erstellen ab; es bleibt keine Datei zurück (Esc)"};
inline constexpr TControlText kSaveButton{
    "Speichern &unter …", "speichert das Ergebnis in eine Datei; das Format folgt der Endung"};
inline constexpr TControlText kCopyButton{
    "In die Zwischenablage &kopieren",
    "legt das Bild in die Zwischenablage, zum Einfügen in Folien"};
inline constexpr TControlText kProgressBar{"Fortschritt", "wie weit das Erstellen ist"};
inline constexpr const char* kPreviewName = "Vorschau";
inline constexpr const char* kNoResultText = "noch kein Ergebnis";

} // namespace velantor::material_pages
