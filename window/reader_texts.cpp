// The reader's texts. The paragraphs say word for word what the info page says; only the
// formulas, which the page sets as printed mathematics, and the units that a speech synthesiser
// would spell letter by letter are written out in words.
#include "window/reader_texts.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "model/texts.h"

namespace velantor {
namespace {

// Joins the lines with one newline between each pair and none at either end. Whether a newline is
// added depends on text still being empty, so an empty first line adds nothing and the next line
// gets no newline before it.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines)
        text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

// Strips spaces only, not tabs or other blanks. Example: "  12,3 " has its first non-space at 2
// and its last at 5, giving substr(2, 4) = "12,3". An empty or all-space text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// Four lines: the heading, then the three paragraphs, each a single string literal split across
// source lines.
std::string InfoPageText() {
    return Lines({
        "Velantor",
        "Das Programm simuliert einen Driftröhren-Linearbeschleuniger für Protonen. Da der "
        "Bildschirm nur begrenzten Platz bietet, besitzt der Beschleuniger in der "
        "Simulation nur 10 Driftröhren. Bevor die Protonen die erste Röhre erreichen, werden "
        "sie vorbeschleunigt: Sie durchlaufen eine Spannung, die dem Scheitelwert der "
        "Wechselspannung an den Röhren entspricht. Ein Proton in der zehnten Röhre ist somit "
        "zehnmal durch dieselbe Spannung beschleunigt worden, einmal im Vorbeschleuniger und "
        "neunmal in den Spalten zwischen den Röhren. Für die Geschwindigkeit in der k-ten "
        "Röhre gilt daher v k gleich Wurzel aus k mal 2 mal e durch m p mal U Dach, also "
        "v k gleich Wurzel aus k, mal v 1. Der Beschleuniger arbeitet am besten, wenn die "
        "Protonen die Spalte genau dann durchqueren, wenn die Wechselspannung ihre "
        "Scheitelwerte erreicht; dazwischen sollen sie sich im Inneren der Röhren aufhalten, "
        "wo sie kein Feld spüren und kräftefrei weiterfliegen. Daraus ergibt sich die "
        "Bedingung für die Röhrenlängen: L k gleich T halbe mal v k, wobei T die "
        "Periodendauer der Wechselspannung ist, oder, mit der Frequenz f ausgedrückt, L k "
        "gleich v k durch das Produkt 2 mal f. Die Röhrenlängen sind im Programm fest "
        "vorgegeben und folgen der Beziehung L k gleich Wurzel aus k, mal L 1 mit L 1 gleich "
        "0,109424 Meter. Bei einer Spannungsamplitude von 100 Kilovolt ergibt sich daraus eine "
        "Betriebsfrequenz von genau 20 Megahertz. Wählt man eine andere "
        "Beschleunigungsspannung, was das Programm zulässt, so muss die Frequenz neu "
        "berechnet und entsprechend eingestellt werden, damit der Beschleuniger nicht aus "
        "dem Takt gerät.",
        "Ein Beschleuniger dieser Bauart kann keinen kontinuierlichen Strahl liefern, denn "
        "gleichzeitig werden nur diejenigen Teilchen vorwärts beschleunigt, die sich während "
        "der Scheitelphase der Spannung in jedem zweiten Spalt befinden. Die Teilchen müssen "
        "deshalb als genau synchronisierte Teilchenpakete (Bunches) eingeschossen werden, "
        "meist durch einen sogenannten Prebuncher. In der Simulation lassen sich die "
        "Bewegung der Teilchenpakete und die Auswirkungen schlecht abgestimmter Parameter "
        "beobachten.",
        "In dem kurzen Beschleuniger erreichen die Protonen nur wenige Prozent der "
        "Lichtgeschwindigkeit. Effekte der Relativitätstheorie werden in der "
        "Simulation deshalb nicht berücksichtigt.",
    });
}

std::string ConstantsText() {
    return Lines({
        "Die Simulation verwendet:",
        "Elementarladung: e gleich 1,602176565 mal 10 hoch minus 19 Coulomb",
        "Masse Proton: m gleich 1,672621777 mal 10 hoch minus 27 Kilogramm",
        "Masse Deuteron: m gleich 3,34358348 mal 10 hoch minus 27 Kilogramm",
        "Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm",
    });
}

namespace {

struct TReaderLabel {
    TControl Control;
    const char* Name;
    const char* Description;
};

// Controls missing from this table get null from both ReaderName and ReaderDescription. A null
// Description means the control has a reader name but no description.
constexpr TReaderLabel ReaderLabels[] = {
    {TControl::Panel1, "Ablauf", nullptr},
    {TControl::Panel2, "Einstellungen", nullptr},
    {TControl::Panel4, "Ergebnisse", nullptr},
    {TControl::Panel5, "Information", nullptr},
    {TControl::Panel6, "Konstanten", nullptr},
    {TControl::ScrollBar1, "Spannung an den Driftröhren in Kilovolt", nullptr},
    {TControl::ScrollBar3, "Frequenz in Megahertz", nullptr},
    {TControl::Edit2, "Angezeigte Spannung", nullptr},
    {TControl::Edit3, "Angezeigte Frequenz", nullptr},
    {TControl::Button8, "optimale Frequenz bei 100 Kilovolt", nullptr},
    {TControl::PaintBox1, "Beschleuniger",
     "Die zehn Driftröhren mit der Polarität jeder Röhre und den Teilchen auf ihrem Weg"},
    {TControl::PaintBox2, "Spannungsverlauf",
     "Die Spannung des Generators über der Zeit; weiße Linien markieren die Zeitpunkte, zu denen "
     "das Teilchen einen Spalt durchquert"},
    {TControl::Image2, "Tabelle der Konstanten",
     "Tabelle der Elementarladung und der Massen von Proton, Deuteron und Triton"},
};

// A linear search over the table, in which the first row for a control wins.
const TReaderLabel* ReaderLabel(TControl control) {
    for (const TReaderLabel& label : ReaderLabels)
        if (label.Control == control)
            return &label;
    return nullptr;
}

} // namespace

const char* ReaderName(TControl control) {
    const TReaderLabel* label = ReaderLabel(control);
    return label ? label->Name : nullptr;
}

const char* ReaderDescription(TControl control) {
    const TReaderLabel* label = ReaderLabel(control);
    return label ? label->Description : nullptr;
}

// An empty `said` gives `next` alone. Otherwise the two are joined with ". ", so "A" and "B"
// become "A. B".
std::string JoinedAnnouncement(std::string_view said, std::string_view next) {
    return said.empty() ? std::string(next) : std::string(said) + ". " + std::string(next);
}

// The number comes from VoltageText, so the reader hears the figure that function formats for the
// window.
std::string VoltageValueText(int position) {
    return std::string(VoltageText(position).View()) + " Kilovolt";
}

std::string FrequencyValueText(std::string_view shown) {
    return std::string(shown) + " Megahertz";
}

// A position is 2.5 ps of model time a step (UpdateTimeStep); a test holds the two together.
std::string SpeedValueText(int position, int maximum) {
    char picoseconds[32];
    // %g prints the product without trailing zeros: position 120 gives "300", and position 3 gives
    // "7.5", whose point is then replaced by DecimalSeparator. %g switches to an exponent only
    // from 10^6, so positions of a few hundred stay in fixed notation and well within the buffer.
    std::snprintf(picoseconds, sizeof picoseconds, "%g", position * 2.5);
    std::string step = picoseconds;
    if (const auto point = step.find('.'); point != std::string::npos)
        step.replace(point, 1, DecimalSeparator);
    return std::to_string(position) + " von " + std::to_string(maximum) + ", Zeitschritt " + step +
           " Pikosekunden";
}

namespace {

const char* const kSpeedUnit = "mal 10 hoch 6 Meter pro Sekunde";
const char* const kTimeUnit = "Mikrosekunden";

// Trims spaces from the shown text first, so a field holding only blanks reads as "noch kein
// Ergebnis" rather than as a bare unit.
std::string FieldText(std::string_view shown, const char* unit) {
    const std::string_view number = Trimmed(shown);
    return number.empty() ? std::string("noch kein Ergebnis") : std::string(number) + " " + unit;
}

} // namespace

std::string FinalSpeedFieldText(std::string_view shown) {
    return FieldText(shown, kSpeedUnit);
}

std::string FlightTimeFieldText(std::string_view shown) {
    return FieldText(shown, kTimeUnit);
}

std::string SingleRunEndText(std::string_view finalSpeed, std::string_view flightTime,
                             bool stopped) {
    // Three cases, tested in order: a non-blank speed is read with its unit; a blank one with
    // `stopped` says the run was halted; any other blank one says the particle left backwards. The
    // flight time always goes through FlightTimeFieldText, so a blank one becomes "noch kein
    // Ergebnis".
    const std::string speed = !Trimmed(finalSpeed).empty() ? FinalSpeedFieldText(finalSpeed)
                              : stopped                    ? "keine, der Lauf wurde angehalten"
                                        : "keine, das Teilchen ist rückwärts ausgetreten";
    return "Lauf beendet. Endgeschwindigkeit " + speed + ", Beschleunigungszeit " +
           FlightTimeFieldText(flightTime);
}

std::string LastResultText(std::string_view finalSpeed, std::string_view flightTime) {
    // Unlike SingleRunEndText, a blank speed reads only "keine", with no reason, because no stop
    // flag is passed in.
    return "Letztes Ergebnis: Endgeschwindigkeit " +
           (Trimmed(finalSpeed).empty() ? std::string("keine") : FinalSpeedFieldText(finalSpeed)) +
           ", Beschleunigungszeit " + FlightTimeFieldText(flightTime);
}

} // namespace velantor
