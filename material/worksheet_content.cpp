// The tasks follow what upper-school physics asks of a drift-tube linac, each tied to something
// the students then try in the window; the answers quote the model's own texts.
#include "worksheet_content.h"

#include "plot_look.h"

#include "model/species.h"
#include "model/texts.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>

namespace velantor::material {

const std::string WorksheetTitle = std::string("Arbeitsblatt: Der Driftröhren-Linearbeschleuniger");

namespace {

const std::string kThin = "\u202F"; // narrow no-break space between a number and its unit
const std::string kMinus = "\u2212";

std::string Q(const std::string& text) {
    std::string q = text;
    if (!q.empty() && q[0] == '-')
        q.replace(0, 1, kMinus);
    return q;
}

template <std::integral T> std::string ArgText(T value) {
    return std::to_string(value);
}

std::string ArgText(const std::string& value) {
    return value;
}

// The text with %1, %2, ... replaced by the values in order, each wherever it stands.
template <typename... T> std::string Fill(std::string text, const T&... values) {
    const std::string texts[] = {ArgText(values)...};
    for (size_t i = sizeof...(T); i-- > 0;) {
        const std::string mark = "%" + std::to_string(i + 1);
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + texts[i].size()))
            text.replace(at, mark.size(), texts[i]);
    }
    return text;
}

std::string Join(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i > 0 ? between : "") + parts[i];
    return out;
}

// A value the runs did not give (no particle passed the end) shows as a dash.
const std::string kDash = std::string("–");

std::string OrDash(const std::string& text) {
    return text.empty() ? kDash : Q(text);
}

std::string Unit(const std::string& number, const std::string& unit) {
    return number + kThin + unit;
}

std::string Sub(const std::string& base, const std::string& index) {
    return base + std::string("<sub>") + index + std::string("</sub>");
}

// A root sign with its bar over a single term; a radicand of several terms stands in parentheses
// instead, since a bar over an index breaks and the ODF writer keeps none.
std::string Root(const std::string& radicand) {
    if (radicand.find(' ') != std::string::npos || radicand.find("·") != std::string::npos)
        return std::string("√(") + radicand + std::string(")");
    return std::string("√<span style=\"text-decoration: overline\">") + radicand +
           std::string("</span>");
}

std::string MHz(int position) {
    UpdateFrequency(position);
    return Unit(Q(std::string(FrequencyText(Frequency))), std::string("MHz"));
}

std::string kV(int position) {
    return Unit(std::to_string(position), std::string("kV"));
}

std::string SpeedUnit() {
    return std::string("10<sup>6</sup>") + kThin + std::string("m/s");
}

// The masses as the constants panel prints them.
std::string PanelMass(Species s) {
    const std::string mantissa = s == Species::Deuteron ? std::string("3,34358348")
                                 : s == Species::Triton ? std::string("5,00735630")
                                                        : std::string("1,672621777");
    return Unit(mantissa + std::string("·10<sup>") + kMinus + std::string("27</sup>"),
                std::string("kg"));
}

// The mass the model computes with, where it differs from the panel's.
std::string ModelMass(Species s) {
    const std::string mantissa = s == Species::Deuteron ? std::string("3,34358348")
                                 : s == Species::Triton ? std::string("5,0073563")
                                                        : std::string("1,67262158");
    return Unit(mantissa + std::string("·10<sup>") + kMinus + std::string("27</sup>"),
                std::string("kg"));
}

const std::string kPanelCharge =
    std::string("1,602176565·10<sup>") + kMinus + std::string("19</sup>") + kThin + "C";

std::string Quote(const std::string& text) {
    return std::string("„") + text + std::string("“");
}

std::string Heading(const std::string& text) {
    return std::string("<p style=\"font-size: 16pt\"><b>") + text + std::string("</b></p>");
}

const std::string kTableStart =
    std::string("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\" border=\"1\" "
                "style=\"border-collapse: collapse; border-style: solid; border-color: #555555\">");

TSheetBlock Text(const std::string& html, double gapAfter = 2.5) {
    TSheetBlock b;
    b.Html = html;
    b.GapAfterMm = gapAfter;
    return b;
}

TSheetBlock Lines(int count) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Lines;
    b.Lines = count;
    return b;
}

TSheetBlock Figure(const std::shared_ptr<const TSheetFigure>& figure, double widthMm,
                   const std::string& html, int lines) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Figure;
    b.Figure = figure;
    b.WidthMm = widthMm;
    b.Html = html;
    b.Lines = lines;
    return b;
}

// The species' name in the running text, as the window's caption.
std::string Name(Species s) {
    return SpeciesCaption(s);
}

std::string PhaseText(Extended degrees, int decimals) {
    if (IsNaN(degrees))
        return kDash;
    return Q(SheetNumber(degrees, decimals, 6)) + std::string("°");
}

// Whether the sheet's frequency is the one at which the built tubes fit its voltage.
bool AtResonance(const TSheetNumbers& n) {
    return n.Setting.Frequency == n.ResonanceFrequency;
}

std::string GivenValues(const TSheetNumbers& n, int group) {
    const TRunSettings& s = n.Setting;
    std::string html = std::string("<p><b>");
    if (group > 0)
        html += Fill(std::string("Gruppe %1: "), group);
    html += SpeciesCaption(s.SpeciesChoice) + std::string("</b><br>Masse: m = ") +
            PanelMass(s.SpeciesChoice) + std::string("<br>Ladung: q = e = ") + kPanelCharge +
            std::string("<br>Spannung: U = ") + kV(s.Voltage) +
            std::string(" zwischen benachbarten Röhren") + std::string("<br>Frequenz: f = ") +
            MHz(s.Frequency) + std::string("<br>Röhren: ") + Sub("L", "1") + std::string(" = ") +
            Unit(Q(n.TubeLength[1]), "mm") + std::string(", ") + Sub("L", "k") +
            std::string(" = ") + Root("k") + std::string("·") + Sub("L", "1") +
            std::string("<br>Simulationsgeschwindigkeit: ") + std::to_string(s.Speed) +
            std::string("</p>");
    return html;
}

std::string Definitions() {
    return Fill(kTableStart, 4) +
           std::string(
               "<tr><td><b>Begriffe.</b> <b>U</b> ist der Scheitelwert der Wechselspannung "
               "zwischen zwei benachbarten Röhren; mit U werden die Teilchen auch "
               "vorbeschleunigt. <b>Spalt k</b> liegt zwischen Röhre k und Röhre k + 1 "
               "(k = 1 … 9). Die <b>Phase φ</b> eines Spalts ist die Phase der Wechselspannung "
               "in dem Moment, in dem das Teilchen die Mitte des Spalts durchquert: "
               "φ\u202F=\u202F0° im "
               "Scheitel (größte beschleunigende Spannung), positiv danach, negativ davor. In "
               "den Röhren fliegen die Teilchen kräftefrei. Rechne ohne relativistische "
               "Korrektur.</td></tr></table>");
}

std::string EmptyTable() {
    std::string html = Fill(kTableStart, 5) + std::string("<tr><td width=\"20%\"><b>k</b></td>");
    for (int k = 1; k <= 10; ++k)
        html += Fill(std::string("<td align=\"center\"><b>%1</b></td>"), k);
    html += std::string("</tr>");
    for (const std::string& row : {Sub("v", "k") + std::string(" in ") + SpeedUnit(),
                                   Sub("L", "k") + std::string(" in mm")}) {
        html += std::string("<tr><td>") + row + std::string("</td>");
        for (int k = 1; k <= 10; ++k)
            html += std::string("<td>&nbsp;</td>");
        html += std::string("</tr>");
    }
    return html + std::string("</table>");
}

std::string Task(const std::string& title, int points, const std::string& text) {
    return std::string("<p><b>") + title +
           Fill(std::string("</b> (%1\u202FP.)&nbsp;&nbsp;"), points) + text + std::string("</p>");
}

// The points of tasks 1 to 9; off resonance task 2 also asks for a comparison, and task 9 is
// for experts, its points extra.
int TaskPoints(int task, const TSheetNumbers& n) {
    constexpr int kPoints[] = {0, 2, 4, 3, 5, 4, 3, 3, 2, 3};
    return kPoints[task] + (task == 2 && !AtResonance(n) ? 2 : 0);
}

int PointsTotal(const TSheetNumbers& n) {
    int total = 0;
    for (int task = 1; task <= 8; ++task)
        total += TaskPoints(task, n);
    return total;
}

std::string PointsLine(const TSheetNumbers& n) {
    return Fill(std::string("%1\u202FP., dazu bis zu %2\u202FZusatzpunkte für Aufgabe 9"),
                PointsTotal(n), TaskPoints(9, n));
}

std::string Task(int number, const TSheetNumbers& n, const std::string& text) {
    return Task(Fill(std::string("Aufgabe %1"), number), TaskPoints(number, n), text);
}

// The other two species in the running text, lighter first.
std::string OtherNames(const TSheetNumbers& n) {
    return Name(n.Others[0].Which) + std::string(" und ") + Name(n.Others[1].Which);
}

// How the students check their frequencies in the window: with the preset at 100 kV, otherwise
// with the voltage and frequency set by hand.
std::string SpeciesCheck(const TSheetNumbers& n) {
    if (n.Setting.Voltage == 100)
        return std::string("Prüfe mit ") + Quote(std::string("optimale Frequenz bei 100kV")) +
               std::string(", nachdem du die Teilchenart gewählt hast.");
    return std::string("Prüfe im Programm: Wähle die Teilchenart, stelle U = ") +
           kV(n.Setting.Voltage) +
           std::string(" und deine Frequenz ein und starte ein einzelnes Teilchen; bei der "
                       "richtigen Frequenz erreicht es fast die Energie 10·q·U.");
}

std::vector<TSheetPage> TaskPages(const TSheetGroup& g, int group,
                                  const std::shared_ptr<const TSheetFigure>& accelerator) {
    const TSheetNumbers& n = g.Numbers;
    TSheetPage page;
    page.push_back(Text(Heading(WorksheetTitle), 1));
    TSheetBlock nameDate;
    nameDate.Kind = TSheetBlock::TKind::NameDate;
    nameDate.GapAfterMm = 3;
    page.push_back(nameDate);

    page.push_back(Figure(accelerator, 100, GivenValues(n, group), 0));
    page.push_back(Text(Definitions(), 3));

    page.push_back(Text(Task(1, n,
                             std::string("Berechne die Geschwindigkeit ") + Sub("v", "1") +
                                 std::string(", mit der die Teilchen nach der "
                                             "Vorbeschleunigung in Röhre 1 eintreten (q·U = "
                                             "½·m·") +
                                 Sub("v", "1") + std::string("<sup>2</sup>).")),
                        0));
    page.push_back(Lines(3));

    std::string lengths =
        std::string("Nach k Beschleunigungen ist ") + Sub("v", "k") + std::string(" = ") +
        Root("k") + std::string("·") + Sub("v", "1") +
        std::string(". Damit das Teilchen jeden Spalt im Scheitel trifft, muss es Röhre k in "
                    "einer halben Periode durchfliegen: ") +
        Sub("L", "k") + std::string(" = ") + Sub("v", "k") + std::string(" / (2·f). Berechne ") +
        Sub("v", "k") + std::string(" und ") + Sub("L", "k") +
        std::string(" und fülle die Tabelle aus.");
    if (!AtResonance(n))
        lengths += std::string(" Vergleiche deine Längen mit den gebauten Röhren und "
                               "erläutere, was der Unterschied für die Teilchen bedeutet.");
    page.push_back(Text(Task(2, n, lengths) + EmptyTable(), AtResonance(n) ? 2.5 : 0));
    if (!AtResonance(n))
        page.push_back(Lines(2));

    page.push_back(Text(
        Task(3, n,
             std::string("Das Teilchen startet ") + Unit(Q(n.EntryDrift), "mm") +
                 std::string(" vor Röhre 1 und fliegt nach der Mitte von Spalt 9 noch ") +
                 Unit(Q(n.ExitDrift), "mm") +
                 std::string(" bis zum Ende der Messstrecke. Berechne die Gesamtlänge Σ") +
                 Sub("L", "k") +
                 std::string(" der zehn Röhren und die Beschleunigungszeit t vom Start bis zum "
                             "Ende, wenn das Teilchen die Röhren 1 bis 9 jeweils in einer "
                             "halben Periode durchfliegt.")),
        0));
    page.push_back(Lines(4));

    page.push_back(
        Text(Task(4, n,
                  std::string("Berechne die kinetische Energie E der Teilchen am Ende (nach der "
                              "Vorbeschleunigung und neun Spalten im Scheitel) in J, keV und MeV "
                              "sowie ihre Geschwindigkeit ") +
                      Sub("v", "10") + std::string(" und β = ") + Sub("v", "10") +
                      std::string("/c. Begründe, warum hier keine relativistische Rechnung nötig "
                                  "ist. Starte im Programm mit U und f ") +
                      Quote(std::string("Start: einzelnes Teilchen")) +
                      std::string(" und vergleiche mit ") +
                      Quote(std::string("Endgeschwindigkeit")) + std::string(" und ") +
                      Quote(std::string("Beschleunigungszeit")) + std::string(".")),
             0));
    page.push_back(Lines(5));

    std::vector<TSheetPage> pages{page};
    page.clear();
    if (group > 0)
        page.push_back(Text(Fill(std::string("<p><b>Gruppe %1</b> ("), group) +
                                SpeciesCaption(n.Setting.SpeciesChoice) + std::string(", U = ") +
                                kV(n.Setting.Voltage) + std::string(", f = ") +
                                MHz(n.Setting.Frequency) + std::string(")</p>"),
                            1));
    TSheetBlock plots;
    plots.Kind = TSheetBlock::TKind::Columns;
    plots.Columns = {
        {Figure(g.Gaps, 0, std::string(), 0),
         Text(Task(5, n,
                   std::string("Ein Lauf mit ") + MHz(n.OffFrequency) +
                       std::string(", 5\u202F% über der Resonanzfrequenz ") +
                       MHz(n.ResonanceFrequency) +
                       std::string(" für U: Energiegewinn (Balken) und Phase φ (Punkte) in "
                                   "jedem Spalt. Beschreibe, wie sich φ von Spalt zu Spalt "
                                   "ändert, und erläutere, warum. In welchem Spalt verliert "
                                   "das Teilchen zum ersten Mal Energie? Begründe mit φ.")),
              0),
         Lines(5)},
        {Figure(g.Resonance, 0, std::string(), 0),
         Text(Task(6, n,
                   std::string("Die Resonanzkurve: jeder Punkt ist ein Teilchen, gestartet "
                               "mit einer anderen Frequenz (") +
                       MHz(n.Scan.From) + std::string(" bis ") + MHz(n.Scan.To) +
                       std::string("), gerechnet wie im Programm mit "
                                   "Simulationsgeschwindigkeit ") +
                       std::to_string(n.Setting.Speed) +
                       std::string(". Lies ab, bei welcher Frequenz die Endgeschwindigkeit am "
                                   "größten ist, und vergleiche mit deiner Rechnung. "
                                   "Erläutere, warum sie auf beiden Seiten kleiner wird.")),
              0),
         Lines(5)},
    };
    page.push_back(plots);
    page.push_back(
        Text(Task(7, n,
                  std::string("Berechne, welche Frequenz ") + OtherNames(n) +
                      std::string(" bei derselben Spannung U brauchen. ") + SpeciesCheck(n)),
             0));
    page.push_back(Lines(3));
    page.push_back(
        Text(Task(8, n,
                  std::string("Starte ") + Quote(std::string("Start: Teilchenpakete")) +
                      std::string(". Erläutere, warum ein Driftröhren-Linearbeschleuniger keinen "
                                  "gleichmäßigen Strahl beschleunigt, sondern nur ") +
                      Quote(std::string("Teilchenpakete")) + std::string(".")),
             0));
    page.push_back(Lines(3));
    page.push_back(
        Text(Task(std::string("Aufgabe 9 für Experten"), TaskPoints(9, n),
                  std::string(
                      "(freiwillig) Die Resonanzkurve fällt unterhalb der Resonanz flach, "
                      "oberhalb steil ab. Die Idee dahinter heißt Phasenfokussierung: Ein "
                      "Teilchen, das einen Spalt vor dem Scheitel durchquert (φ\u202F&lt;\u202F0), "
                      "gewinnt weniger Energie als vorgesehen, braucht deshalb für die "
                      "nächste Röhre etwas länger und kommt am nächsten Spalt näher am "
                      "Scheitel an. Erläutere damit die Form der Kurve: Was geschieht mit "
                      "einem Teilchen, das nach dem Scheitel ankommt (φ\u202F>\u202F0)? Warum legt "
                      "ein echter Beschleuniger seine Sollphase φ<sub>s</sub> vor den "
                      "Scheitel?")),
             0));
    page.push_back(Lines(3));
    page.push_back(Text(std::string("<p align=\"right\"><b>Punkte:</b> ________ von ") +
                            PointsLine(n) + std::string("</p>"),
                        0));
    pages.push_back(page);
    return pages;
}

// A table of values with a column per group; its header names the groups when there are
// several.
std::string ValueTable(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows,
                       int groups) {
    std::string html = Fill(kTableStart, 2);
    if (groups > 1) {
        html += std::string("<tr><td></td>");
        for (int g = 1; g <= groups; ++g)
            html += Fill(std::string("<td align=\"right\"><b>Gruppe %1</b></td>"), g);
        html += std::string("</tr>");
    }
    for (const auto& [label, values] : rows) {
        html += Fill(std::string("<tr><td width=\"%1%\">"), groups > 1 ? 34 : 60) + label +
                std::string("</td>");
        for (const std::string& v : values)
            html += std::string("<td align=\"right\">") + v + std::string("</td>");
        html += std::string("</tr>");
    }
    return html + std::string("</table>");
}

template <typename F>
std::vector<std::string> PerGroup(const std::vector<TSheetGroup>& groups, F value) {
    std::vector<std::string> values;
    for (const TSheetGroup& g : groups)
        values.push_back(value(g.Numbers));
    return values;
}

std::string Answer(int number, const std::string& explanation, const std::string& marking) {
    return Fill(std::string("<p><b>%1.</b>&nbsp;&nbsp;"), number) + explanation +
           std::string(" <i>Bewertung: ") + marking + std::string("</i></p>");
}

// v_k and L_k by the formula for each group beside the tubes as built: for one group a row each
// with k across, as in the task's table; with several groups a column each under a header row
// that names the groups.
std::string LengthTable(const std::vector<TSheetGroup>& groups) {
    const size_t count = groups.size();
    std::string html = Fill(kTableStart, std::string("1.5"));
    const TSheetNumbers& first = groups.front().Numbers;
    if (count == 1) {
        html += std::string("<tr><td width=\"20%\"><b>k</b></td>");
        for (int k = 1; k <= 10; ++k)
            html += Fill(std::string("<td align=\"right\"><b>%1</b></td>"), k);
        html += std::string("</tr>");
        const std::pair<std::string, const std::string*> rows[] = {
            {Sub("L", "k") + std::string(" gebaut in mm"), first.TubeLength},
            {Sub("v", "k") + std::string(" in ") + SpeedUnit(), first.FormulaSpeed},
            {Sub("L", "k") + std::string(" in mm"), first.FormulaLength}};
        for (const auto& [label, values] : rows) {
            html += std::string("<tr><td>") + label + std::string("</td>");
            for (int k = 1; k <= 10; ++k)
                html += std::string("<td align=\"right\">") + Q(values[k]) + std::string("</td>");
            html += std::string("</tr>");
        }
        return html + std::string("</table>");
    }
    html += std::string("<tr><td></td><td></td>");
    for (size_t g = 1; g <= count; ++g)
        html += Fill(std::string("<td colspan=\"2\" align=\"center\"><b>Gruppe %1</b></td>"), g);
    html += std::string("</tr>");
    html += std::string("<tr><td><b>k</b></td><td align=\"right\"><b>") + Sub("L", "k") +
            std::string(" gebaut in mm</b></td>");
    for (size_t g = 0; g < count; ++g)
        html += std::string("<td align=\"right\"><b>") + Sub("v", "k") + std::string(" in ") +
                SpeedUnit() + std::string("</b></td><td align=\"right\"><b>") + Sub("L", "k") +
                std::string(" in mm</b></td>");
    html += std::string("</tr>");
    for (int k = 1; k <= 10; ++k) {
        html += Fill(std::string("<tr><td>%1</td><td align=\"right\">"), k) +
                Q(first.TubeLength[k]) + std::string("</td>");
        for (const TSheetGroup& g : groups)
            html += std::string("<td align=\"right\">") + Q(g.Numbers.FormulaSpeed[k]) +
                    std::string("</td><td align=\"right\">") + Q(g.Numbers.FormulaLength[k]) +
                    std::string("</td>");
        html += std::string("</tr>");
    }
    return html + std::string("</table>");
}

std::string FirstLoss(const TSheetNumbers& n, int field) {
    if (n.FirstLossIndex < 0)
        return field == 0 ? std::string("keiner") : kDash;
    const TGapCrossing& c = n.OffCrossings[static_cast<size_t>(n.FirstLossIndex)];
    if (field == 0)
        return std::to_string(c.Gap);
    if (field == 1)
        return PhaseText(c.PhaseDegrees, 2);
    return Q(SheetNumber(c.GainKeV, 3, 7));
}

// The phases up to the first loss, as the slip the students should notice.
std::string PhaseSlip(const TSheetNumbers& n) {
    std::vector<std::string> phases;
    const size_t last =
        n.FirstLossIndex < 0 ? n.OffCrossings.size() : static_cast<size_t>(n.FirstLossIndex) + 1;
    for (size_t i = 0; i < last && i < n.OffCrossings.size(); ++i)
        phases.push_back(PhaseText(n.OffCrossings[i].PhaseDegrees, 0));
    return Join(phases, ", ");
}

// The answers are set a little smaller than the tasks, so that the sheet holds six groups.
TSheetBlock AnswerText(const std::string& html) {
    TSheetBlock b = Text(html, 2);
    b.FontPt = 8;
    return b;
}

// The energy from the panel's e: 10 q U in joules as a power of ten.
std::string Joules(int voltage) {
    // The power of ten below it by whole steps, the same on every platform.
    Extended mantissa = Extended(10 * voltage) * 1000 * Extended(1.602176565e-19);
    int exponent = 0;
    for (; mantissa < 1; --exponent)
        mantissa *= 10;
    return Q(SheetNumber(mantissa, 3, 4)) + std::string("·10<sup>") + kMinus +
           std::to_string(-exponent) + std::string("</sup>") + kThin + std::string("J");
}

// "Spalt 4" or "die Spalte 4, 5 und 6", with the verb that fits.
std::string GapsThatBrake(const std::vector<int>& gaps) {
    std::vector<std::string> numbers;
    for (int g : gaps)
        numbers.push_back(std::to_string(g));
    if (numbers.size() == 1)
        return std::string("Spalt ") + numbers.front() + std::string(" bremst");
    const std::string last = numbers.back();
    numbers.pop_back();
    return std::string("die Spalte ") + Join(numbers, ", ") + std::string(" und ") + last +
           std::string(" bremsen");
}

// What the run at the physics speed did, in words from its tally.
std::string FineRunWords(const TSheetNumbers& n) {
    const TRunOutcome& o = n.Fine;
    if (!o.Reached)
        return std::string("In der Simulation kehrt das Teilchen um: f passt nicht zu U, ") +
               (o.BrakingGaps.empty() ? std::string("ein Spalt bremst")
                                      : GapsThatBrake(o.BrakingGaps)) +
               std::string(" es, bis es nach ") + Unit(Q(o.FlightTime), "µs") +
               std::string(" die Strecke durch den Eingang verlässt. ") +
               Quote(std::string("Endgeschwindigkeit")) + std::string(" bleibt leer, ") +
               Quote(std::string("Beschleunigungszeit")) + std::string(" ist die Zeit bis dahin.");
    if (std::fabs(o.EnergyRatio - 1) < 0.01)
        return std::string("Die Simulation erreicht fast 10·q·U. Sie kann etwas darüber "
                           "liegen, weil die Spannung an den Spalten 1 und 2 das 1,002-fache "
                           "und an den übrigen das 1,001-fache von U ist (höchstens ") +
               Q(n.LimitFactor) +
               std::string("·q·U), und darunter, weil das Teilchen die Spalte nicht genau im "
                           "Scheitel durchquert.");
    std::string text = Fill(std::string("Die Simulation erreicht nur %1 % von 10·q·U ("),
                            static_cast<int>(std::lround(100 * o.EnergyRatio))) +
                       Unit(Q(o.FinalEnergyKeV), "keV") + std::string(")");
    if (o.FinalKeV < n.Setting.Voltage)
        text += std::string(", weniger als die q·U = ") +
                Unit(std::to_string(n.Setting.Voltage), "keV") +
                std::string(", mit denen das Teilchen in Röhre 1 eintritt");
    text += std::string(": f passt nicht zu U, das Teilchen durchquert die Spalte weit weg vom "
                        "Scheitel");
    if (o.BrakingGaps.empty())
        return text + std::string("; trotzdem beschleunigt jeder der neun Spalte, nur weniger "
                                  "als im Scheitel.");
    return text + std::string(", und ") + GapsThatBrake(o.BrakingGaps) + std::string(" es.");
}

// Where the window's run at its speed does something else than the fine run: it reaches the end
// where the fine one turns back or the other way round, or gaps brake in one and not the other.
std::string WindowRunWords(const TSheetNumbers& n) {
    const TRunOutcome &fine = n.Fine, &window = n.Window;
    const std::string at =
        Fill(std::string("Im Programm bei Simulationsgeschwindigkeit %1 "), window.Speed);
    if (fine.Reached != window.Reached)
        return at +
               (window.Reached
                    ? std::string("erreicht das Teilchen dagegen das Ende (") +
                          Q(window.FinalSpeed) + std::string("·") + SpeedUnit() +
                          std::string(" nach ") + Unit(Q(window.FlightTime), "µs") +
                          std::string(")")
                    : std::string("kehrt das Teilchen dagegen um (") + kDash + std::string(", ") +
                          Unit(Q(window.FlightTime), "µs") + std::string(")")) +
               Fill(std::string(": seine %1-mal größeren Zeitschritte ändern den Gewinn in jedem "
                                "Spalt ein wenig, und bei dieser Einstellung entscheidet das, ob "
                                "das Teilchen das Ende erreicht. Richtig ist der Lauf mit den "
                                "kleinen Schritten."),
                    window.Speed / kPhysicsSpeed);
    if (fine.BrakingGaps.empty() != window.BrakingGaps.empty())
        return at +
               (window.BrakingGaps.empty()
                    ? std::string("bremst dagegen kein Spalt")
                    : GapsThatBrake(window.BrakingGaps) + std::string(" dagegen")) +
               std::string(": seine größeren Zeitschritte verschieben die Phasen in den "
                           "Spalten ein wenig. Richtig ist der Lauf mit den kleinen Schritten.");
    return std::string();
}

// A group's words in the answer: with several groups, each different text once, named by the
// groups it holds for.
std::string GroupWords(const std::vector<TSheetGroup>& groups,
                       const std::function<std::string(const TSheetNumbers&)>& words) {
    if (groups.size() == 1)
        return words(groups.front().Numbers);
    std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string text = words(groups[g].Numbers);
        if (text.empty())
            continue;
        auto same = std::find_if(texts.begin(), texts.end(),
                                 [&](const auto& t) { return t.first == text; });
        if (same == texts.end())
            same = texts.insert(texts.end(), {text, {}});
        same->second.push_back(std::to_string(g + 1));
    }
    std::string out;
    for (const auto& [text, names] : texts) {
        if (texts.size() > 1 || names.size() < groups.size())
            out += (names.size() == 1 ? std::string("Gruppe ") : std::string("Gruppen ")) +
                   Join(names, ", ") + std::string(": ");
        out += text + std::string(" ");
    }
    if (!out.empty())
        out.pop_back(); // the space after the last text
    return out;
}

TSheetPage AnswerPage(const std::vector<TSheetGroup>& groups) {
    const int count = static_cast<int>(groups.size());
    const TSheetNumbers& first = groups.front().Numbers;
    const Species species = first.Setting.SpeciesChoice;
    TSheetPage page;
    page.push_back(Text(Heading(std::string("Lösungen")), 1));

    std::string setting =
        std::string("<p>") + WorksheetTitle + std::string(", ") + SpeciesCaption(species);
    if (count == 1)
        setting += std::string(", U = ") + kV(first.Setting.Voltage) + std::string(", f = ") +
                   MHz(first.Setting.Frequency);
    setting +=
        Fill(std::string(
                 ". Die Zahlen der Simulation stammen aus demselben Modell wie das Programm, "
                 "gerechnet mit Simulationsgeschwindigkeit %1, deren Zeitschritt so klein "
                 "ist, dass sein Fehler unter den angegebenen Stellen liegt. Das Programm "
                 "rechnet bei Simulationsgeschwindigkeit %2 mit %2-mal größeren Schritten; "
                 "seine Endgeschwindigkeit schwankt daher von einer Einstellung zur nächsten "
                 "um einige Hundertstel, auch über den Wert der Formel hinaus. "
                 "Insgesamt gibt es "),
             kPhysicsSpeed, first.Setting.Speed) +
        PointsLine(first) + std::string(".</p>");
    page.push_back(AnswerText(setting));

    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    if (count > 1)
        rows.push_back({std::string("Einstellung U, f"), PerGroup(groups, [](auto& n) {
                            return kV(n.Setting.Voltage) + std::string(", ") +
                                   MHz(n.Setting.Frequency);
                        })});
    rows.push_back({Sub("v", "1") + std::string(" = ") + Root(std::string("2·q·U / m")) +
                        std::string(" in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return Q(n.InjectionSpeed); })});
    page.push_back(
        AnswerText(Answer(1,
                          std::string("Die Vorbeschleunigung gibt die Energie q·U = ½·m·") +
                              Sub("v", "1") + std::string("<sup>2</sup>."),
                          std::string("Ansatz 1\u202FP., Ergebnis 1\u202FP.")) +
                   ValueTable(rows, count)));

    std::string compare =
        AtResonance(first)
            ? std::string("Bei dieser Frequenz stimmen sie mit den gebauten Röhren überein; "
                          "kleine Unterschiede kommen von Rundungen (f auf die Stellung des "
                          "Schiebereglers).")
            : Fill(std::string("Sie liegen um %1\u202F% %2 den gebauten Röhren: die Röhren passen "
                               "nicht zu U und f, die Teilchen treffen die Spalte nicht im "
                               "Scheitel."),
                   first.LengthDeviation.substr(first.LengthDeviation.front() == '-' ? 1 : 0),
                   first.LengthDeviation.front() == '-' ? std::string("unter")
                                                        : std::string("über"));
    page.push_back(AnswerText(
        Answer(2,
               std::string("Die Röhren sind fest gebaut, für Protonen bei ") + kV(100) +
                   std::string(" und ") + MHz(2000) + std::string(": ") + Sub("L", "k") +
                   std::string(" = ") + Root("k") + std::string("·") + Sub("L", "1") +
                   std::string(". Die Formel gibt die Längen, die zu U und f passen. ") + compare,
               AtResonance(first) ? std::string("je Zeile 2\u202FP.")
                                  : std::string("je Zeile 2\u202FP., Vergleich 2\u202FP.")) +
        LengthTable(groups)));

    rows.clear();
    rows.push_back(
        {std::string("Σ") + Sub("L", "k") + std::string(" der Längen aus Aufgabe 2 in mm"),
         PerGroup(groups, [](auto& n) { return Q(n.TotalLength); })});
    rows.push_back({std::string("Σ") + Sub("L", "k") + std::string(" der gebauten Röhren in mm"),
                    PerGroup(groups, [](auto& n) { return Q(n.BuiltTotalLength); })});
    rows.push_back({std::string("t nach der Formel in µs"),
                    PerGroup(groups, [](auto& n) { return Q(n.FormulaFlightTime); })});
    rows.push_back({Quote(std::string("Beschleunigungszeit")) + std::string(" in µs"),
                    PerGroup(groups, [](auto& n) { return Q(n.Fine.FlightTime); })});
    const std::string machine =
        AtResonance(first)
            ? std::string(" Bei dieser Frequenz sind die berechneten Längen die gebauten; "
                          "die Simulation braucht dafür die ") +
                  Quote(std::string("Beschleunigungszeit")) + std::string(".")
            : std::string(" Die Summe der berechneten Längen gilt für Röhren, die zu U und f "
                          "passen, die gebauten sind anders lang. Die Formel für t beschreibt "
                          "einen solchen passenden Beschleuniger (mit denselben Strecken ") +
                  Sub("s", "0") + std::string(" und ") + Sub("s", "E") +
                  std::string("); im Programm fliegt das Teilchen durch die gebauten Röhren "
                              "und trifft die Spalte nicht im Takt, seine ") +
                  Quote(std::string("Beschleunigungszeit")) +
                  std::string(" weicht deshalb von t ab.");
    const std::string turned = GroupWords(groups, [](const TSheetNumbers& n) {
        return n.Fine.Reached ? std::string()
                              : std::string("Das Teilchen kehrt hier um: seine ") +
                                    Quote(std::string("Beschleunigungszeit")) +
                                    std::string(" ist die Zeit, bis es die Strecke durch den "
                                                "Eingang wieder verlässt.");
    });
    page.push_back(AnswerText(
        Answer(3,
               std::string("t = ") + Sub("s", "0") + std::string("/") + Sub("v", "1") +
                   std::string(" + 9·1/(2·f) + ") + Sub("s", "E") + std::string("/") +
                   Sub("v", "10") + std::string(" mit ") + Sub("s", "0") + std::string(" = ") +
                   Unit(Q(first.EntryDrift), "mm") + std::string(" und ") + Sub("s", "E") +
                   std::string(" = ") + Unit(Q(first.ExitDrift), "mm") +
                   std::string("; die Röhren 1 bis 9 reichen vom Eingang bis zur Mitte von "
                               "Spalt 9.") +
                   machine + (turned.empty() ? std::string() : std::string(" ") + turned),
               std::string("Summe 1\u202FP., Ansatz für t 1\u202FP., Ergebnis 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({std::string("E = 10·q·U in J"),
                    PerGroup(groups, [](auto& n) { return Joules(n.Setting.Voltage); })});
    rows.push_back(
        {std::string("E in keV"), PerGroup(groups, [](auto& n) { return Q(n.FormulaEnergyKeV); })});
    rows.push_back({std::string("E in MeV"), PerGroup(groups, [](auto& n) {
                        return Q(SheetNumber(Extended(10 * n.Setting.Voltage) / 1000, 3, 4));
                    })});
    rows.push_back({Sub("v", "10") + std::string(" = ") + Root("10") + std::string("·") +
                        Sub("v", "1") + std::string(" in ") + SpeedUnit() + std::string("; β"),
                    PerGroup(groups, [](auto& n) {
                        return Q(n.FormulaSpeed[10]) + std::string("; ") + Q(n.Beta);
                    })});
    rows.push_back(
        {std::string("relativistisch: ") + Sub("v", "10") + std::string(" in ") + SpeedUnit(),
         PerGroup(groups, [](auto& n) { return Q(n.RelativisticSpeed); })});
    rows.push_back({std::string("Energie bei ") + Sub("v", "10") +
                        std::string(" relativistisch mehr: ¾·β<sup>2</sup> in %; in keV"),
                    PerGroup(groups, [](auto& n) {
                        return Q(n.RelativisticPercent) + std::string("; ") + Q(n.RelativisticKeV);
                    })});
    rows.push_back(
        {std::string("höchstens möglich, ") + Q(first.LimitFactor) + std::string("·q·U, in keV"),
         PerGroup(groups, [](auto& n) { return Q(n.LimitEnergyKeV); })});
    rows.push_back({Quote(std::string("Endgeschwindigkeit")) + std::string(" in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return OrDash(n.Fine.FinalSpeed); })});
    rows.push_back({std::string("kinetische Energie daraus in keV"),
                    PerGroup(groups, [](auto& n) { return OrDash(n.Fine.FinalEnergyKeV); })});
    rows.push_back(
        {Fill(std::string("im Programm bei Simulationsgeschwindigkeit %1: "), first.Setting.Speed) +
             Quote(std::string("Endgeschwindigkeit")) + std::string(", ") +
             Quote(std::string("Beschleunigungszeit")),
         PerGroup(groups, [](auto& n) {
             return OrDash(n.Window.FinalSpeed) + std::string("; ") + Q(n.Window.FlightTime);
         })});
    page.push_back(AnswerText(
        Answer(4,
               std::string("Nach der Vorbeschleunigung und neun Spalten im Scheitel ist E = "
                           "10·q·U und ") +
                   Sub("v", "10") + std::string(" = ") + Root("10") + std::string("·") +
                   Sub("v", "1") + std::string(". β ist klein: relativistisch gerechnet ist ") +
                   Sub("v", "10") + std::string(" etwas kleiner, und ein Teilchen mit ") +
                   Sub("v", "10") +
                   std::string(" hätte um etwa ¾·β<sup>2</sup> mehr Energie (Tabelle). Das zeigt "
                               "sich in den angegebenen Stellen, bleibt aber unter 1\u202F%; das "
                               "Programm rechnet wie die Aufgabe nach Newton, darum ist es mit "
                               "der Rechnung ohne Relativität zu vergleichen. ") +
                   GroupWords(groups, FineRunWords) + std::string(" ") +
                   GroupWords(groups, WindowRunWords),
               std::string("E in drei Einheiten 2\u202FP., ") + Sub("v", "10") +
                   std::string(" und β 1\u202FP., Begründung 1\u202FP., Vergleich 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({std::string("Frequenz 5\u202F% über der Resonanz"),
                    PerGroup(groups, [](auto& n) { return MHz(n.OffFrequency); })});
    rows.push_back({std::string("erster Spalt mit Energieverlust"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 0); })});
    rows.push_back(
        {std::string("seine Phase φ"), PerGroup(groups, [](auto& n) { return FirstLoss(n, 1); })});
    rows.push_back({std::string("Energiegewinn dort in keV"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 2); })});
    page.push_back(AnswerText(
        Answer(5,
               std::string("Die halbe Periode ist kürzer als die Flugzeit durch eine Röhre: "
                           "das Teilchen kommt an jedem Spalt später nach dem Scheitel an, φ "
                           "wächst (") +
                   (count > 1 ? std::string("Gruppe 1: ") : std::string()) + PhaseSlip(first) +
                   std::string("). Ein Spalt bremst, wenn das Teilchen seine Mitte mehr als "
                               "90° nach dem Scheitel durchquert: dann hat die Spannung das "
                               "Vorzeichen gewechselt."),
               std::string("Beschreibung 1\u202FP., Erklärung 1\u202FP., Spalt 1\u202FP., "
                           "Begründung 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({std::string("Maximum der Resonanzkurve"), PerGroup(groups, [](auto& n) {
                        return n.BestFrequency == 0 ? kDash : MHz(n.BestFrequency);
                    })});
    rows.push_back({std::string("Endgeschwindigkeit dort in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return OrDash(n.BestFinalSpeed); })});
    rows.push_back({std::string("Formel: ") + Sub("f", "0") + std::string(" = ") +
                        Unit("20", "MHz") + std::string("·") + Root(std::string("U / ") + kV(100)) +
                        std::string("·") + Root(Sub("m", "p") + std::string(" / m")),
                    PerGroup(groups, [](auto& n) {
                        return Unit(Q(n.FormulaFrequency), std::string("MHz"));
                    })});
    page.push_back(AnswerText(
        Answer(6,
               std::string("Das Maximum (aus Läufen in Schritten von ") +
                   Unit(std::string("0,01"), "MHz") +
                   std::string(" um die Spitze) liegt dort, wo die festen Röhren zur "
                               "Geschwindigkeit passen. Darunter kommt das Teilchen zu früh "
                               "an die Spalte (φ\u202F&lt;\u202F0), darüber zu spät "
                               "(φ\u202F>\u202F0); in beiden "
                               "Fällen gewinnt es weniger als im Scheitel. Die Kurve im Bild "
                               "zeigt das Programm; ihre Zacken kommen von den groben "
                               "Zeitschritten."),
               std::string("Ablesen und Vergleich 1\u202FP., Erklärung 2\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    for (int o = 0; o < 2; ++o) {
        rows.push_back({Name(first.Others[o].Which) + std::string(" bei U nach der Formel"),
                        PerGroup(groups, [o](auto& n) {
                            return Unit(Q(n.Others[o].FormulaMHz), std::string("MHz"));
                        })});
        rows.push_back({std::string("im Programm einzustellen"),
                        PerGroup(groups, [o](auto& n) { return MHz(n.Others[o].Position); })});
    }
    const bool onlyAt100 = std::all_of(groups.begin(), groups.end(), [](const TSheetGroup& g) {
        return g.Numbers.Setting.Voltage == 100;
    });
    const std::string preset = Quote(std::string("optimale Frequenz bei 100kV"));
    page.push_back(AnswerText(
        Answer(7,
               std::string("Bei gleicher Spannung bekommen sie dieselbe Energie q·U, sind "
                           "aber wegen ihrer anderen Masse um den Faktor ") +
                   Root(std::string("m / m'")) +
                   std::string(" schneller oder langsamer; damit die festen Röhren passen, "
                               "ändert sich die Frequenz um denselben Faktor. ") +
                   (onlyAt100 ? std::string("Nach der Wahl der Teilchenart stellt ") + preset +
                                    std::string(" ") + kV(100) + std::string(" und ") +
                                    MHz(first.Others[0].Position) + std::string(" (") +
                                    Name(first.Others[0].Which) + std::string(") bzw. ") +
                                    MHz(first.Others[1].Position) + std::string(" (") +
                                    Name(first.Others[1].Which) + std::string(") ein.")
                              : std::string("Im Programm: Teilchenart wählen, U lassen und f von "
                                            "Hand auf die gerundete Frequenz stellen. ") +
                                    preset + std::string(" hilft nur bei U = ") + kV(100) +
                                    std::string(": es setzt U auf ") + kV(100) +
                                    std::string(" und f auf die Frequenz dafür.")),
               std::string("je Frequenz 1\u202FP., Prüfung 1\u202FP.")) +
        ValueTable(rows, count)));

    page.push_back(AnswerText(
        Answer(8,
               std::string("Ein Spalt beschleunigt nur während der halben Periode, in der das "
                           "elektrische Feld im Spalt in Flugrichtung zeigt, und nur nahe beim "
                           "Scheitel richtig; in der anderen halben Periode bremst er. Teilchen "
                           "eines gleichmäßigen Strahls, die zur falschen Zeit kommen, bleiben "
                           "zurück oder kehren um. Deshalb werden die Teilchen im Takt der "
                           "Wechselspannung eingeschossen, ein Paket je Periode: als ") +
                   Quote(std::string("Teilchenpakete")) + std::string("."),
               std::string("Feld und Halbperiode 1\u202FP., Folgerung 1\u202FP."))));
    page.push_back(AnswerText(Answer(
        9,
        std::string(
            "Unterhalb der Resonanz kommt das Teilchen vor dem Scheitel an; es "
            "gewinnt weniger, fliegt langsamer als vorgesehen weiter und rückt zum "
            "Scheitel zurück – die Phase bleibt gefangen, die Kurve fällt flach ab. "
            "Oberhalb kommt es nach dem Scheitel an; es gewinnt weniger, kommt am "
            "nächsten Spalt noch später an, bis ein Spalt es bremst – die Kurve "
            "fällt steil ab. Im Scheitel selbst gibt es also keine stabile Phase: "
            "nur vor ihm holt ein Teilchen, das zu spät kommt, auf, weil es mehr "
            "Spannung trifft. Ein echter Beschleuniger legt seine Sollphase deshalb "
            "vor den Scheitel (φ<sub>s</sub>\u202F&lt;\u202F0, meist −20° bis −30°), und die "
            "Teilchen pendeln um sie; dieser hier ist für φ\u202F=\u202F0° gebaut."),
        std::string(
            "Zusatzpunkte: vor dem Scheitel 1\u202FP., nach dem Scheitel und Form der Kurve "
            "1\u202FP., Sollphase vor dem Scheitel 1\u202FP."))));
    page.push_back(AnswerText(
        std::string("<p><i>Hinweis:</i> Die Simulation rechnet mit m = ") + ModelMass(species) +
        std::string(" und e = 1,6021764·10<sup>") + kMinus + std::string("19</sup>") + kThin +
        std::string("C. Die Tafel „Konstanten“ zeigt die Werte des Arbeitsblatts; der "
                    "Unterschied liegt weit unter der letzten gezeigten Stelle.</p>")));
    return page;
}

} // namespace

std::vector<TSheetPage> WorksheetPages(const std::vector<TSheetGroup>& groups,
                                       const std::shared_ptr<const TSheetFigure>& accelerator) {
    std::vector<TSheetPage> pages;
    const int count = static_cast<int>(groups.size());
    for (int g = 0; g < count; ++g)
        for (TSheetPage& page :
             TaskPages(groups[static_cast<size_t>(g)], count > 1 ? g + 1 : 0, accelerator))
            pages.push_back(std::move(page));
    pages.push_back(AnswerPage(groups));
    return pages;
}

} // namespace velantor::material
