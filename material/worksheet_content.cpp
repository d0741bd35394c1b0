// The tasks follow what upper-school physics asks of a drift-tube linac, each tied to something
// the students then try in the window; the answers quote the model's own texts.
#include "worksheet_content.h"

#include "plot_look.h"

#include "model/species.h"
#include "model/texts.h"

#include <QStringList>

#include <cmath>

namespace velantor::material {

// The title heads every group's first task page and opens the setting paragraph of the answer
// page, so both always name the same worksheet.
const QString WorksheetTitle = QStringLiteral("Arbeitsblatt: Der Driftröhren-Linearbeschleuniger");

namespace {

const QChar kThin(0x202F); // narrow no-break space between a number and its unit
// The typographic minus sign (U+2212) is used for negative numbers and for the exponents of the
// masses, the charge and the joules, so the printed sheet never shows a short hyphen as a sign.
const QString kMinus = QStringLiteral("\u2212");

// Converts a number text from the model and swaps only a leading ASCII hyphen for the typographic
// minus. For example, "-3,2" becomes "−3,2". A hyphen anywhere after the first character is left
// as it is.
QString Q(const std::string& text) {
    QString q = QString::fromStdString(text);
    if (q.startsWith(QLatin1Char('-')))
        q.replace(0, 1, kMinus);
    return q;
}

// A value the runs did not give (no particle passed the end) shows as a dash.
const QString kDash = QStringLiteral("–");

// An empty text means the runs gave no value. It prints as the dash, while any other text goes
// through Q so that its sign is set properly.
QString OrDash(const std::string& text) {
    return text.empty() ? kDash : Q(text);
}

// Joins number and unit with the narrow no-break space, so that a line break never separates a
// value from its unit.
QString Unit(const QString& number, const QString& unit) {
    return number + kThin + unit;
}

// Builds an HTML subscript. For example, Sub("L", "k") gives L<sub>k</sub>, and Sub("v", "10")
// puts both digits under the line.
QString Sub(const QString& base, const QString& index) {
    return base + QStringLiteral("<sub>") + index + QStringLiteral("</sub>");
}

// A root sign with its bar over a single term; a radicand of several terms stands in parentheses
// instead, since a bar over an index breaks and the ODF writer keeps none.
QString Root(const QString& radicand) {
    // A space or a middle dot (U+00B7) marks a radicand of several terms. "k" and "10" get the
    // overline, while "2·q·U / m", "U / 100 kV" and "m / m'" get parentheses.
    if (radicand.contains(QLatin1Char(' ')) || radicand.contains(QChar(0xB7)))
        return QStringLiteral("√(") + radicand + QStringLiteral(")");
    return QStringLiteral("√<span style=\"text-decoration: overline\">") + radicand +
           QStringLiteral("</span>");
}

// Turns a frequency slider position into its printed value. It calls UpdateFrequency with the
// position first and then formats Frequency through FrequencyText, so the update has to come
// before the read. Every frequency on the sheet passes through here, including the scan limits and
// the positions for the other species.
QString MHz(int position) {
    UpdateFrequency(position);
    return Unit(Q(std::string(FrequencyText(Frequency))), QStringLiteral("MHz"));
}

// The voltage setting is taken as a whole number of kilovolts and printed unchanged. For example,
// 100 gives "100 kV".
QString kV(int position) {
    return Unit(QString::number(position), QStringLiteral("kV"));
}

// The speed unit for the tables: values are given in millions of metres per second.
QString SpeedUnit() {
    return QStringLiteral("10<sup>6</sup>") + kThin + QStringLiteral("m/s");
}

// The masses as the constants panel prints them.
QString PanelMass(Species s) {
    // Picks the mantissa by species, with any species other than deuteron or triton falling to the
    // last one. The exponent is always −27 and the unit kg.
    const QString mantissa = s == Species::Deuteron ? QStringLiteral("3,34358348")
                             : s == Species::Triton ? QStringLiteral("5,00735630")
                                                    : QStringLiteral("1,672621777");
    return Unit(mantissa + QStringLiteral("·10<sup>") + kMinus + QStringLiteral("27</sup>"),
                QStringLiteral("kg"));
}

// The mass the model computes with, where it differs from the panel's.
QString ModelMass(Species s) {
    // Built the same way as PanelMass but with the mantissas the model computes with. The answer
    // page's closing note prints these, so the sheet states both values side by side.
    const QString mantissa = s == Species::Deuteron ? QStringLiteral("3,34358348")
                             : s == Species::Triton ? QStringLiteral("5,0073563")
                                                    : QStringLiteral("1,67262158");
    return Unit(mantissa + QStringLiteral("·10<sup>") + kMinus + QStringLiteral("27</sup>"),
                QStringLiteral("kg"));
}

// The elementary charge as the constants panel shows it. GivenValues prints it as q = e. Joules
// uses the same digits, so the energy in joules in the answers matches what the students can
// compute from the given values.
const QString kPanelCharge =
    QStringLiteral("1,602176565·10<sup>") + kMinus + QStringLiteral("19</sup>") + kThin + "C";

// Wraps a text in German quotation marks. It is used for the names of buttons and displays in the
// window, such as „Endgeschwindigkeit“.
QString Quote(const QString& text) {
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// A bold 16-point paragraph, used for the worksheet title on each task page and for the „Lösungen“
// heading.
QString Heading(const QString& text) {
    return QStringLiteral("<p style=\"font-size: 16pt\"><b>") + text + QStringLiteral("</b></p>");
}

// The opening tag shared by every table on the sheet. The %1 placeholder is the cell padding,
// filled by arg. Definitions uses 4, the empty task table 5, the answer tables 2 and the length
// table 1.5.
const QString kTableStart = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\" border=\"1\" "
    "style=\"border-collapse: collapse; border-style: solid; border-color: #555555\">");

// A plain HTML block. By default it leaves 2.5 mm below itself. Callers pass 0 when ruled answer
// lines follow directly, and 1 below headings.
TSheetBlock Text(const QString& html, double gapAfter = 2.5) {
    TSheetBlock b;
    b.Html = html;
    b.GapAfterMm = gapAfter;
    return b;
}

// A block of ruled lines for the students' handwritten answers. Count is the number of lines.
TSheetBlock Lines(int count) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Lines;
    b.Lines = count;
    return b;
}

// Copies the plot's drawing callback, its size and its picture into a figure block, with HTML
// beside or below it and optional ruled lines. The first task page passes 100 mm and the given
// values. The plots on the second page pass width 0, no text and no lines, since their task text
// follows as a separate block.
TSheetBlock Figure(const TSheetPlot& plot, double widthMm, const QString& html, int lines) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Figure;
    b.Draw = plot.Draw;
    b.DrawSize = plot.Size;
    b.Picture = plot.Picture;
    b.WidthMm = widthMm;
    b.Html = html;
    b.Lines = lines;
    return b;
}

// The species' name in the running text, as the window's caption.
QString Name(Species s) {
    // Uses the window's species caption, so the worksheet names the species exactly as the
    // program's selection does.
    return QString::fromStdString(SpeciesCaption(s));
}

// A NaN angle, meaning the run gave no phase, prints as the dash. Otherwise the degrees go through
// SheetNumber with the requested decimals and 6, and the degree sign is appended.
QString PhaseText(long double degrees, int decimals) {
    if (std::isnan(degrees))
        return kDash;
    return Q(SheetNumber(degrees, decimals, 6)) + QStringLiteral("°");
}

// Whether the sheet's frequency is the one at which the built tubes fit its voltage.
bool AtResonance(const TSheetNumbers& n) {
    // Compares the chosen frequency setting with the resonance setting for exact equality. The
    // result decides whether task 2 asks for a comparison and scores two extra points, whether two
    // ruled lines follow it, and which explanations the answer page gives for tasks 2 and 3.
    return n.Setting.Frequency == n.ResonanceFrequency;
}

// The box of given values beside the accelerator picture. For several groups it starts with
// "Gruppe n:". The mass and the charge are the panel's values. L1 is the first built tube length,
// taken from TubeLength at index 1, and the rule Lk = √k·L1 gives the others.
QString GivenValues(const TSheetNumbers& n, int group) {
    const TRunSettings& s = n.Setting;
    QString html = QStringLiteral("<p><b>");
    if (group > 0)
        html += QStringLiteral("Gruppe %1: ").arg(group);
    html += Name(s.SpeciesChoice) + QStringLiteral("</b><br>Masse: m = ") +
            PanelMass(s.SpeciesChoice) + QStringLiteral("<br>Ladung: q = e = ") + kPanelCharge +
            QStringLiteral("<br>Spannung: U = ") + kV(s.Voltage) +
            QStringLiteral(" zwischen benachbarten Röhren") + QStringLiteral("<br>Frequenz: f = ") +
            MHz(s.Frequency) + QStringLiteral("<br>Röhren: ") + Sub("L", "1") +
            QStringLiteral(" = ") + Unit(Q(n.TubeLength[1]), "mm") + QStringLiteral(", ") +
            Sub("L", "k") + QStringLiteral(" = ") + Root("k") + QStringLiteral("·") +
            Sub("L", "1") + QStringLiteral("<br>Simulationsgeschwindigkeit: ") +
            QString::number(s.Speed) + QStringLiteral("</p>");
    return html;
}

// A fixed bordered box that defines U, gap k, the phase φ and its sign convention. Every later
// task and answer uses these definitions.
QString Definitions() {
    return kTableStart.arg(4) +
           QStringLiteral(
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

// The students' blank table. It has a header row with k from 1 to 10 and then one empty row each
// for vk and Lk, giving ten blank cells per row after the label.
QString EmptyTable() {
    QString html = kTableStart.arg(5) + QStringLiteral("<tr><td width=\"20%\"><b>k</b></td>");
    for (int k = 1; k <= 10; ++k)
        html += QStringLiteral("<td align=\"center\"><b>%1</b></td>").arg(k);
    html += QStringLiteral("</tr>");
    for (const QString& row : {Sub("v", "k") + QStringLiteral(" in ") + SpeedUnit(),
                               Sub("L", "k") + QStringLiteral(" in mm")}) {
        html += QStringLiteral("<tr><td>") + row + QStringLiteral("</td>");
        for (int k = 1; k <= 10; ++k)
            html += QStringLiteral("<td>&nbsp;</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Formats a task paragraph as a bold title, the points in brackets, two non-breaking spaces and
// then the text. The numbered overload and the expert task 9 both go through this.
QString Task(const QString& title, int points, const QString& text) {
    return QStringLiteral("<p><b>") + title +
           QStringLiteral("</b> (%1\u202FP.)&nbsp;&nbsp;").arg(points) + text +
           QStringLiteral("</p>");
}

// The points of tasks 1 to 9; off resonance task 2 also asks for a comparison, and task 9 is
// for experts, its points extra.
int TaskPoints(int task, const TSheetNumbers& n) {
    // Index 0 is unused, so task must lie between 1 and 9. Off resonance, task 2 becomes 4 + 2 = 6
    // points.
    constexpr int kPoints[] = {0, 2, 4, 3, 5, 4, 3, 3, 2, 3};
    return kPoints[task] + (task == 2 && !AtResonance(n) ? 2 : 0);
}

// Adds tasks 1 to 8 only, because task 9 gives extra points. At resonance the sum is
// 2+4+3+5+4+3+3+2 = 26, and off resonance it is 28.
int PointsTotal(const TSheetNumbers& n) {
    int total = 0;
    for (int task = 1; task <= 8; ++task)
        total += TaskPoints(task, n);
    return total;
}

// Gives the score line, for example "26 P., dazu bis zu 3 Zusatzpunkte für Aufgabe 9" at
// resonance. Both the task page and the answer page use it.
QString PointsLine(const TSheetNumbers& n) {
    return QStringLiteral("%1\u202FP., dazu bis zu %2\u202FZusatzpunkte für Aufgabe 9")
        .arg(PointsTotal(n))
        .arg(TaskPoints(9, n));
}

// Numbered tasks take their title and points from TaskPoints, so the point values printed on the
// tasks and in the total always come from the same table.
QString Task(int number, const TSheetNumbers& n, const QString& text) {
    return Task(QStringLiteral("Aufgabe %1").arg(number), TaskPoints(number, n), text);
}

// The other two species in the running text, lighter first.
QString OtherNames(const TSheetNumbers& n) {
    // Others holds exactly two entries, as indexed here and in the answer to task 7.
    return Name(n.Others[0].Which) + QStringLiteral(" und ") + Name(n.Others[1].Which);
}

// How the students check their frequencies in the window: with the preset at 100 kV, otherwise
// with the voltage and frequency set by hand.
QString SpeciesCheck(const TSheetNumbers& n) {
    // The preset button gives only the 100 kV settings. For any other voltage, the students are
    // told to set U and f by hand and to watch for the energy of nearly 10·q·U.
    if (n.Setting.Voltage == 100)
        return QStringLiteral("Prüfe mit ") + Quote(QStringLiteral("optimale Frequenz bei 100kV")) +
               QStringLiteral(", nachdem du die Teilchenart gewählt hast.");
    return QStringLiteral("Prüfe im Programm: Wähle die Teilchenart, stelle U = ") +
           kV(n.Setting.Voltage) +
           QStringLiteral(" und deine Frequenz ein und starte ein einzelnes Teilchen; bei der "
                          "richtigen Frequenz erreicht es fast die Energie 10·q·U.");
}

// Builds the two task pages for one group. The first page holds the title, the name and date
// fields, the picture with the given values, the definitions and tasks 1 to 4. The second page
// holds the optional group line, the two plots with tasks 5 and 6 side by side, tasks 7 to 9 and
// the score line. A group number of 0 leaves out every group label.
std::vector<TSheetPage> TaskPages(const TSheetGroup& g, int group, const TSheetPlot& accelerator) {
    const TSheetNumbers& n = g.Numbers;
    TSheetPage page;
    page.push_back(Text(Heading(WorksheetTitle), 1));
    TSheetBlock nameDate;
    nameDate.Kind = TSheetBlock::TKind::NameDate;
    nameDate.GapAfterMm = 3;
    page.push_back(nameDate);

    // The accelerator picture is 100 mm wide, with the given values beside it and no ruled lines.
    page.push_back(Figure(accelerator, 100, GivenValues(n, group), 0));
    page.push_back(Text(Definitions(), 3));

    page.push_back(Text(Task(1, n,
                             QStringLiteral("Berechne die Geschwindigkeit ") + Sub("v", "1") +
                                 QStringLiteral(", mit der die Teilchen nach der "
                                                "Vorbeschleunigung in Röhre 1 eintreten (q·U = "
                                                "½·m·") +
                                 Sub("v", "1") + QStringLiteral("<sup>2</sup>).")),
                        0));
    page.push_back(Lines(3));

    QString lengths =
        QStringLiteral("Nach k Beschleunigungen ist ") + Sub("v", "k") + QStringLiteral(" = ") +
        Root("k") + QStringLiteral("·") + Sub("v", "1") +
        QStringLiteral(". Damit das Teilchen jeden Spalt im Scheitel trifft, muss es Röhre k in "
                       "einer halben Periode durchfliegen: ") +
        Sub("L", "k") + QStringLiteral(" = ") + Sub("v", "k") +
        QStringLiteral(" / (2·f). Berechne ") + Sub("v", "k") + QStringLiteral(" und ") +
        Sub("L", "k") + QStringLiteral(" und fülle die Tabelle aus.");
    if (!AtResonance(n))
        lengths += QStringLiteral(" Vergleiche deine Längen mit den gebauten Röhren und "
                                  "erläutere, was der Unterschied für die Teilchen bedeutet.");
    // The empty table is placed directly after the task 2 text. The gap after it is 2.5 mm only at
    // resonance; otherwise 0, because the two comparison lines follow.
    page.push_back(Text(Task(2, n, lengths) + EmptyTable(), AtResonance(n) ? 2.5 : 0));
    if (!AtResonance(n))
        page.push_back(Lines(2));

    page.push_back(Text(
        Task(3, n,
             QStringLiteral("Das Teilchen startet ") + Unit(Q(n.EntryDrift), "mm") +
                 QStringLiteral(" vor Röhre 1 und fliegt nach der Mitte von Spalt 9 noch ") +
                 Unit(Q(n.ExitDrift), "mm") +
                 QStringLiteral(" bis zum Ende der Messstrecke. Berechne die Gesamtlänge Σ") +
                 Sub("L", "k") +
                 QStringLiteral(" der zehn Röhren und die Beschleunigungszeit t vom Start bis zum "
                                "Ende, wenn das Teilchen die Röhren 1 bis 9 jeweils in einer "
                                "halben Periode durchfliegt.")),
        0));
    page.push_back(Lines(4));

    page.push_back(Text(
        Task(4, n,
             QStringLiteral("Berechne die kinetische Energie E der Teilchen am Ende (nach der "
                            "Vorbeschleunigung und neun Spalten im Scheitel) in J, keV und MeV "
                            "sowie ihre Geschwindigkeit ") +
                 Sub("v", "10") + QStringLiteral(" und β = ") + Sub("v", "10") +
                 QStringLiteral("/c. Begründe, warum hier keine relativistische Rechnung nötig "
                                "ist. Starte im Programm mit U und f ") +
                 Quote(QStringLiteral("Start: einzelnes Teilchen")) +
                 QStringLiteral(" und vergleiche mit ") +
                 Quote(QStringLiteral("Endgeschwindigkeit")) + QStringLiteral(" und ") +
                 Quote(QStringLiteral("Beschleunigungszeit")) + QStringLiteral(".")),
        0));
    page.push_back(Lines(5));

    // The first page is copied into the result, and the same page vector is then cleared and
    // reused to build the second page.
    std::vector<TSheetPage> pages{page};
    page.clear();
    // With several groups, the second page repeats the group, species, U and f, so that the sheet
    // can still be matched to its group if the pages are separated.
    if (group > 0)
        page.push_back(Text(QStringLiteral("<p><b>Gruppe %1</b> (").arg(group) +
                                Name(n.Setting.SpeciesChoice) + QStringLiteral(", U = ") +
                                kV(n.Setting.Voltage) + QStringLiteral(", f = ") +
                                MHz(n.Setting.Frequency) + QStringLiteral(")</p>"),
                            1));
    TSheetBlock plots;
    plots.Kind = TSheetBlock::TKind::Columns;
    // Two columns, each holding a plot, its task text and five ruled lines. Task 5 goes with the
    // gap plot of the run 5 % above resonance, and task 6 goes with the resonance scan over
    // n.Scan.From to n.Scan.To.
    plots.Columns = {
        {Figure(g.Gaps, 0, QString(), 0),
         Text(Task(5, n,
                   QStringLiteral("Ein Lauf mit ") + MHz(n.OffFrequency) +
                       QStringLiteral(", 5\u202F% über der Resonanzfrequenz ") +
                       MHz(n.ResonanceFrequency) +
                       QStringLiteral(" für U: Energiegewinn (Balken) und Phase φ (Punkte) in "
                                      "jedem Spalt. Beschreibe, wie sich φ von Spalt zu Spalt "
                                      "ändert, und erläutere, warum. In welchem Spalt verliert "
                                      "das Teilchen zum ersten Mal Energie? Begründe mit φ.")),
              0),
         Lines(5)},
        {Figure(g.Resonance, 0, QString(), 0),
         Text(Task(6, n,
                   QStringLiteral("Die Resonanzkurve: jeder Punkt ist ein Teilchen, gestartet "
                                  "mit einer anderen Frequenz (") +
                       MHz(n.Scan.From) + QStringLiteral(" bis ") + MHz(n.Scan.To) +
                       QStringLiteral("), gerechnet wie im Programm mit "
                                      "Simulationsgeschwindigkeit ") +
                       QString::number(n.Setting.Speed) +
                       QStringLiteral(". Lies ab, bei welcher Frequenz die Endgeschwindigkeit am "
                                      "größten ist, und vergleiche mit deiner Rechnung. "
                                      "Erläutere, warum sie auf beiden Seiten kleiner wird.")),
              0),
         Lines(5)},
    };
    page.push_back(plots);
    page.push_back(
        Text(Task(7, n,
                  QStringLiteral("Berechne, welche Frequenz ") + OtherNames(n) +
                      QStringLiteral(" bei derselben Spannung U brauchen. ") + SpeciesCheck(n)),
             0));
    page.push_back(Lines(3));
    page.push_back(Text(
        Task(8, n,
             QStringLiteral("Starte ") + Quote(QStringLiteral("Start: Teilchenpakete")) +
                 QStringLiteral(". Erläutere, warum ein Driftröhren-Linearbeschleuniger keinen "
                                "gleichmäßigen Strahl beschleunigt, sondern nur ") +
                 Quote(QStringLiteral("Teilchenpakete")) + QStringLiteral(".")),
        0));
    page.push_back(Lines(3));
    // Task 9 is built through the title overload, so it gets its own title while still taking its
    // points from TaskPoints.
    page.push_back(
        Text(Task(QStringLiteral("Aufgabe 9 für Experten"), TaskPoints(9, n),
                  QStringLiteral(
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
    // The score line is set flush right at the end of the second page.
    page.push_back(Text(QStringLiteral("<p align=\"right\"><b>Punkte:</b> ________ von ") +
                            PointsLine(n) + QStringLiteral("</p>"),
                        0));
    pages.push_back(page);
    return pages;
}

// A table of values with a column per group; its header names the groups when there are
// several.
QString ValueTable(const std::vector<std::pair<QString, QStringList>>& rows, int groups) {
    // Header cells naming the groups appear only with more than one group. Each row's value list
    // is expected to hold one entry per group, in group order, as PerGroup produces it.
    QString html = kTableStart.arg(2);
    if (groups > 1) {
        html += QStringLiteral("<tr><td></td>");
        for (int g = 1; g <= groups; ++g)
            html += QStringLiteral("<td align=\"right\"><b>Gruppe %1</b></td>").arg(g);
        html += QStringLiteral("</tr>");
    }
    for (const auto& [label, values] : rows) {
        // The label column takes 60 % of the width for a single value and 34 % when it has to
        // share the row with several group columns.
        html += QStringLiteral("<tr><td width=\"%1%\">").arg(groups > 1 ? 34 : 60) + label +
                QStringLiteral("</td>");
        for (const QString& v : values)
            html += QStringLiteral("<td align=\"right\">") + v + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Applies the value function to each group's numbers in order, so the nth entry belongs to group n
// and lines up with the headers of ValueTable.
template <typename F> QStringList PerGroup(const std::vector<TSheetGroup>& groups, F value) {
    QStringList values;
    for (const TSheetGroup& g : groups)
        values << value(g.Numbers);
    return values;
}

// An answer paragraph: the task number in bold, the explanation and then the marking scheme in
// italics after "Bewertung:".
QString Answer(int number, const QString& explanation, const QString& marking) {
    return QStringLiteral("<p><b>%1.</b>&nbsp;&nbsp;").arg(number) + explanation +
           QStringLiteral(" <i>Bewertung: ") + marking + QStringLiteral("</i></p>");
}

// v_k and L_k by the formula for each group beside the tubes as built: for one group a row each
// with k across, as in the task's table; with several groups a column each under a header row
// that names the groups.
QString LengthTable(const std::vector<TSheetGroup>& groups) {
    // The groups must not be empty, since the first group is read before any check.
    const size_t count = groups.size();
    QString html = kTableStart.arg(1.5);
    const TSheetNumbers& first = groups.front().Numbers;
    // For one group there are three rows across k = 1 to 10: built length, formula speed and
    // formula length. The arrays are read from index 1 to 10.
    if (count == 1) {
        html += QStringLiteral("<tr><td width=\"20%\"><b>k</b></td>");
        for (int k = 1; k <= 10; ++k)
            html += QStringLiteral("<td align=\"right\"><b>%1</b></td>").arg(k);
        html += QStringLiteral("</tr>");
        const std::pair<QString, const std::string*> rows[] = {
            {Sub("L", "k") + QStringLiteral(" gebaut in mm"), first.TubeLength},
            {Sub("v", "k") + QStringLiteral(" in ") + SpeedUnit(), first.FormulaSpeed},
            {Sub("L", "k") + QStringLiteral(" in mm"), first.FormulaLength}};
        for (const auto& [label, values] : rows) {
            html += QStringLiteral("<tr><td>") + label + QStringLiteral("</td>");
            for (int k = 1; k <= 10; ++k)
                html +=
                    QStringLiteral("<td align=\"right\">") + Q(values[k]) + QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table>");
    }
    // For several groups there is one row per k. The built length appears once, taken from the
    // first group, followed by a pair of columns (vk, Lk) for each group. Three groups therefore
    // make 2 + 6 = 8 columns under a header row that spans two columns per group.
    html += QStringLiteral("<tr><td></td><td></td>");
    for (size_t g = 1; g <= count; ++g)
        html += QStringLiteral("<td colspan=\"2\" align=\"center\"><b>Gruppe %1</b></td>").arg(g);
    html += QStringLiteral("</tr>");
    html += QStringLiteral("<tr><td><b>k</b></td><td align=\"right\"><b>") + Sub("L", "k") +
            QStringLiteral(" gebaut in mm</b></td>");
    for (size_t g = 0; g < count; ++g)
        html += QStringLiteral("<td align=\"right\"><b>") + Sub("v", "k") + QStringLiteral(" in ") +
                SpeedUnit() + QStringLiteral("</b></td><td align=\"right\"><b>") + Sub("L", "k") +
                QStringLiteral(" in mm</b></td>");
    html += QStringLiteral("</tr>");
    for (int k = 1; k <= 10; ++k) {
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">").arg(k) +
                Q(first.TubeLength[k]) + QStringLiteral("</td>");
        for (const TSheetGroup& g : groups)
            html += QStringLiteral("<td align=\"right\">") + Q(g.Numbers.FormulaSpeed[k]) +
                    QStringLiteral("</td><td align=\"right\">") + Q(g.Numbers.FormulaLength[k]) +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Gives one cell of the first-loss answer. Field 0 is the gap number, field 1 its phase to two
// decimals, and any other field the energy gain in keV. A negative FirstLossIndex means no gap
// lost energy: field 0 then reads "keiner" and the others show the dash.
QString FirstLoss(const TSheetNumbers& n, int field) {
    if (n.FirstLossIndex < 0)
        return field == 0 ? QStringLiteral("keiner") : kDash;
    const TGapCrossing& c = n.OffCrossings[static_cast<size_t>(n.FirstLossIndex)];
    if (field == 0)
        return QString::number(c.Gap);
    if (field == 1)
        return PhaseText(c.PhaseDegrees, 2);
    return Q(SheetNumber(c.GainKeV, 3, 7));
}

// The phases up to the first loss, as the slip the students should notice.
QString PhaseSlip(const TSheetNumbers& n) {
    QStringList phases;
    // The list includes the losing crossing itself, through index + 1. Without a loss it covers
    // every crossing, and the bound on the size keeps the index inside OffCrossings in either
    // case.
    const size_t last =
        n.FirstLossIndex < 0 ? n.OffCrossings.size() : static_cast<size_t>(n.FirstLossIndex) + 1;
    for (size_t i = 0; i < last && i < n.OffCrossings.size(); ++i)
        phases << PhaseText(n.OffCrossings[i].PhaseDegrees, 0);
    return phases.join(QStringLiteral(", "));
}

// The answers are set a little smaller than the tasks, so that the sheet holds six groups.
TSheetBlock AnswerText(const QString& html) {
    // The answer blocks use 8 pt and a 2 mm gap instead of the default 2.5 mm.
    TSheetBlock b = Text(html, 2);
    b.FontPt = 8;
    return b;
}

// The energy from the panel's e: 10 q U in joules as a power of ten.
QString Joules(int voltage) {
    // Computes 10·q·U in joules, with U in kV times 1000 and the panel's e. For U = 100 this gives
    // 1.602176565·10⁻¹³ J. The floor of log10 is then −13, and the mantissa 1.602… goes through
    // SheetNumber with 3 and 4.
    const long double joules = 10.0L * voltage * 1000.0L * 1.602176565e-19L;
    const int exponent = static_cast<int>(std::floor(std::log10(joules)));
    // The exponent is printed as a minus sign followed by the negated value, matching the negative
    // exponent that a joule energy of this size has.
    return Q(SheetNumber(joules / std::pow(10.0L, exponent), 3, 4)) + QStringLiteral("·10<sup>") +
           kMinus + QString::number(-exponent) + QStringLiteral("</sup>") + kThin +
           QStringLiteral("J");
}

// "Spalt 4" or "die Spalte 4, 5 und 6", with the verb that fits.
QString GapsThatBrake(const std::vector<int>& gaps) {
    // The gap list must hold at least one number, because the several-gap branch takes the last
    // entry. Both callers check for emptiness first. For example, {4} gives "Spalt 4 bremst", and
    // {4, 5, 6} gives "die Spalte 4, 5 und 6 bremsen".
    QStringList numbers;
    for (int g : gaps)
        numbers << QString::number(g);
    if (numbers.size() == 1)
        return QStringLiteral("Spalt ") + numbers.front() + QStringLiteral(" bremst");
    const QString last = numbers.takeLast();
    return QStringLiteral("die Spalte ") + numbers.join(QStringLiteral(", ")) +
           QStringLiteral(" und ") + last + QStringLiteral(" bremsen");
}

// What the run at the physics speed did, in words from its tally.
QString FineRunWords(const TSheetNumbers& n) {
    // Describes the fine-step run in one of three cases, checked in order: the particle turned
    // back; it gained within 1 % of 10·q·U; or it gained noticeably less, with the braking gaps
    // named if there were any.
    const TRunOutcome& o = n.Fine;
    if (!o.Reached)
        return QStringLiteral("In der Simulation kehrt das Teilchen um: f passt nicht zu U, ") +
               (o.BrakingGaps.empty() ? QStringLiteral("ein Spalt bremst")
                                      : GapsThatBrake(o.BrakingGaps)) +
               QStringLiteral(" es, bis es nach ") + Unit(Q(o.FlightTime), "µs") +
               QStringLiteral(" die Strecke durch den Eingang verlässt. ") +
               Quote(QStringLiteral("Endgeschwindigkeit")) + QStringLiteral(" bleibt leer, ") +
               Quote(QStringLiteral("Beschleunigungszeit")) +
               QStringLiteral(" ist die Zeit bis dahin.");
    // This case applies when the energy ratio lies within 1 % of one, for example 0.995 or 1.004.
    // The text then explains both the small excess, bounded by LimitFactor·q·U, and the shortfall.
    if (std::fabs(o.EnergyRatio - 1) < 0.01)
        return QStringLiteral("Die Simulation erreicht fast 10·q·U. Sie kann etwas darüber "
                              "liegen, weil die Spannung an den Spalten 1 und 2 das 1,002-fache "
                              "und an den übrigen das 1,001-fache von U ist (höchstens ") +
               Q(n.LimitFactor) +
               QStringLiteral("·q·U), und darunter, weil das Teilchen die Spalte nicht genau im "
                              "Scheitel durchquert.");
    // The percentage is rounded to a whole number. For example, a ratio of 0.734 gives
    // lround(73.4) = 73 and prints "nur 73 %".
    QString text = QStringLiteral("Die Simulation erreicht nur %1 % von 10·q·U (")
                       .arg(static_cast<int>(std::lround(100 * o.EnergyRatio))) +
                   Unit(Q(o.FinalEnergyKeV), "keV") + QStringLiteral(")");
    // With q = e, the injection energy q·U in keV has the same number as U in kV. A final energy
    // below that number therefore means the particle left with less energy than it entered tube 1
    // with.
    if (o.FinalKeV < n.Setting.Voltage)
        text += QStringLiteral(", weniger als die q·U = ") +
                Unit(QString::number(n.Setting.Voltage), "keV") +
                QStringLiteral(", mit denen das Teilchen in Röhre 1 eintritt");
    text += QStringLiteral(": f passt nicht zu U, das Teilchen durchquert die Spalte weit weg vom "
                           "Scheitel");
    if (o.BrakingGaps.empty())
        return text + QStringLiteral("; trotzdem beschleunigt jeder der neun Spalte, nur weniger "
                                     "als im Scheitel.");
    return text + QStringLiteral(", und ") + GapsThatBrake(o.BrakingGaps) + QStringLiteral(" es.");
}

// Where the window's run at its speed does something else than the fine run: it reaches the end
// where the fine one turns back or the other way round, or gaps brake in one and not the other.
QString WindowRunWords(const TSheetNumbers& n) {
    // Returns an empty text when the window-speed run and the fine run agree, both in whether the
    // particle reached the end and in whether any gap braked. GroupWords then leaves that group
    // out.
    const TRunOutcome &fine = n.Fine, &window = n.Window;
    const QString at =
        QStringLiteral("Im Programm bei Simulationsgeschwindigkeit %1 ").arg(window.Speed);
    if (fine.Reached != window.Reached)
        return at +
               (window.Reached ? QStringLiteral("erreicht das Teilchen dagegen das Ende (") +
                                     Q(window.FinalSpeed) + QStringLiteral("·") + SpeedUnit() +
                                     QStringLiteral(" nach ") + Unit(Q(window.FlightTime), "µs") +
                                     QStringLiteral(")")
                               : QStringLiteral("kehrt das Teilchen dagegen um (") + kDash +
                                     QStringLiteral(", ") + Unit(Q(window.FlightTime), "µs") +
                                     QStringLiteral(")")) +
               QStringLiteral(": seine %1-mal größeren Zeitschritte ändern den Gewinn in jedem "
                              "Spalt ein wenig, und bei dieser Einstellung entscheidet das, ob "
                              "das Teilchen das Ende erreicht. Richtig ist der Lauf mit den "
                              "kleinen Schritten.")
                   .arg(window.Speed / kPhysicsSpeed);
    // Only the presence of braking gaps is compared, not which gaps they are. Two runs that brake
    // at different gaps therefore produce no text.
    if (fine.BrakingGaps.empty() != window.BrakingGaps.empty())
        return at +
               (window.BrakingGaps.empty()
                    ? QStringLiteral("bremst dagegen kein Spalt")
                    : GapsThatBrake(window.BrakingGaps) + QStringLiteral(" dagegen")) +
               QStringLiteral(": seine größeren Zeitschritte verschieben die Phasen in den "
                              "Spalten ein wenig. Richtig ist der Lauf mit den kleinen Schritten.");
    return QString();
}

// A group's words in the answer: with several groups, each different text once, named by the
// groups it holds for.
QString GroupWords(const std::vector<TSheetGroup>& groups,
                   const std::function<QString(const TSheetNumbers&)>& words) {
    // A single group gets its text without a label, empty or not.
    if (groups.size() == 1)
        return words(groups.front().Numbers);
    std::vector<std::pair<QString, QStringList>> texts;
    // Equal texts are merged, keeping the order in which they first appear, and each collects the
    // 1-based numbers of its groups. Empty texts are skipped.
    for (size_t g = 0; g < groups.size(); ++g) {
        const QString text = words(groups[g].Numbers);
        if (text.isEmpty())
            continue;
        auto same = std::find_if(texts.begin(), texts.end(),
                                 [&](const auto& t) { return t.first == text; });
        if (same == texts.end())
            same = texts.insert(texts.end(), {text, {}});
        same->second << QString::number(g + 1);
    }
    QString out;
    for (const auto& [text, names] : texts) {
        // Labels appear only when the groups differ. With three groups, text A for groups 1 and 3
        // and text B for group 2 give "Gruppen 1, 3: A Gruppe 2: B". If all three share A, only A
        // is printed. If group 2 alone has a text, "Gruppe 2:" still prefixes it.
        if (texts.size() > 1 || names.size() < static_cast<qsizetype>(groups.size()))
            out += (names.size() == 1 ? QStringLiteral("Gruppe ") : QStringLiteral("Gruppen ")) +
                   names.join(QStringLiteral(", ")) + QStringLiteral(": ");
        out += text + QStringLiteral(" ");
    }
    // Removes the trailing space left after the last text. If every group gave an empty text, the
    // result is empty.
    return out.trimmed();
}

// Builds the single answer page for all groups: a setting paragraph, then answers 1 to 9, each
// with its marking scheme and a table with one column per group, and a closing note on the
// constants. The species and the total points are read from the first group.
TSheetPage AnswerPage(const std::vector<TSheetGroup>& groups) {
    const int count = static_cast<int>(groups.size());
    const TSheetNumbers& first = groups.front().Numbers;
    const Species species = first.Setting.SpeciesChoice;
    TSheetPage page;
    page.push_back(Text(Heading(QStringLiteral("Lösungen")), 1));

    QString setting =
        QStringLiteral("<p>") + WorksheetTitle + QStringLiteral(", ") + Name(species);
    // With one group, U and f go into the setting paragraph. With several groups, they become the
    // first row of the task 1 table instead.
    if (count == 1)
        setting += QStringLiteral(", U = ") + kV(first.Setting.Voltage) + QStringLiteral(", f = ") +
                   MHz(first.Setting.Frequency);
    setting +=
        QStringLiteral(". Die Zahlen der Simulation stammen aus demselben Modell wie das Programm, "
                       "gerechnet mit Simulationsgeschwindigkeit %1, deren Zeitschritt so klein "
                       "ist, dass sein Fehler unter den angegebenen Stellen liegt. Das Programm "
                       "rechnet bei Simulationsgeschwindigkeit %2 mit %2-mal größeren Schritten; "
                       "seine Endgeschwindigkeit schwankt daher von einer Einstellung zur nächsten "
                       "um einige Hundertstel, auch über den Wert der Formel hinaus. "
                       "Insgesamt gibt es ")
            .arg(kPhysicsSpeed)
            .arg(first.Setting.Speed) +
        PointsLine(first) + QStringLiteral(".</p>");
    page.push_back(AnswerText(setting));

    std::vector<std::pair<QString, QStringList>> rows;
    if (count > 1)
        rows.push_back({QStringLiteral("Einstellung U, f"), PerGroup(groups, [](auto& n) {
                            return kV(n.Setting.Voltage) + QStringLiteral(", ") +
                                   MHz(n.Setting.Frequency);
                        })});
    rows.push_back({Sub("v", "1") + QStringLiteral(" = ") + Root(QStringLiteral("2·q·U / m")) +
                        QStringLiteral(" in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return Q(n.InjectionSpeed); })});
    page.push_back(
        AnswerText(Answer(1,
                          QStringLiteral("Die Vorbeschleunigung gibt die Energie q·U = ½·m·") +
                              Sub("v", "1") + QStringLiteral("<sup>2</sup>."),
                          QStringLiteral("Ansatz 1\u202FP., Ergebnis 1\u202FP.")) +
                   ValueTable(rows, count)));

    // Off resonance, LengthDeviation supplies the percentage without its minus sign. Its first
    // character chooses between "unter" and "über". For example, "-3,2" gives "um 3,2 % unter den
    // gebauten Röhren".
    QString compare =
        AtResonance(first)
            ? QStringLiteral("Bei dieser Frequenz stimmen sie mit den gebauten Röhren überein; "
                             "kleine Unterschiede kommen von Rundungen (f auf die Stellung des "
                             "Schiebereglers).")
            : QStringLiteral("Sie liegen um %1\u202F% %2 den gebauten Röhren: die Röhren passen "
                             "nicht zu U und f, die Teilchen treffen die Spalte nicht im "
                             "Scheitel.")
                  .arg(Q(first.LengthDeviation).remove(kMinus), first.LengthDeviation.front() == '-'
                                                                    ? QStringLiteral("unter")
                                                                    : QStringLiteral("über"));
    // The explanation names the fixed design point through kV(100) and MHz(2000), so these are
    // printed by the same formatting as every other setting.
    page.push_back(AnswerText(
        Answer(2,
               QStringLiteral("Die Röhren sind fest gebaut, für Protonen bei ") + kV(100) +
                   QStringLiteral(" und ") + MHz(2000) + QStringLiteral(": ") + Sub("L", "k") +
                   QStringLiteral(" = ") + Root("k") + QStringLiteral("·") + Sub("L", "1") +
                   QStringLiteral(". Die Formel gibt die Längen, die zu U und f passen. ") +
                   compare,
               AtResonance(first) ? QStringLiteral("je Zeile 2\u202FP.")
                                  : QStringLiteral("je Zeile 2\u202FP., Vergleich 2\u202FP.")) +
        LengthTable(groups)));

    // The same row vector is cleared and refilled for each answer, because each answer block
    // copies its finished table HTML before the next set of rows is built.
    rows.clear();
    rows.push_back(
        {QStringLiteral("Σ") + Sub("L", "k") + QStringLiteral(" der Längen aus Aufgabe 2 in mm"),
         PerGroup(groups, [](auto& n) { return Q(n.TotalLength); })});
    rows.push_back(
        {QStringLiteral("Σ") + Sub("L", "k") + QStringLiteral(" der gebauten Röhren in mm"),
         PerGroup(groups, [](auto& n) { return Q(n.BuiltTotalLength); })});
    rows.push_back({QStringLiteral("t nach der Formel in µs"),
                    PerGroup(groups, [](auto& n) { return Q(n.FormulaFlightTime); })});
    rows.push_back({Quote(QStringLiteral("Beschleunigungszeit")) + QStringLiteral(" in µs"),
                    PerGroup(groups, [](auto& n) { return Q(n.Fine.FlightTime); })});
    const QString machine =
        AtResonance(first)
            ? QStringLiteral(" Bei dieser Frequenz sind die berechneten Längen die gebauten; "
                             "die Simulation braucht dafür die ") +
                  Quote(QStringLiteral("Beschleunigungszeit")) + QStringLiteral(".")
            : QStringLiteral(" Die Summe der berechneten Längen gilt für Röhren, die zu U und f "
                             "passen, die gebauten sind anders lang. Die Formel für t beschreibt "
                             "einen solchen passenden Beschleuniger (mit denselben Strecken ") +
                  Sub("s", "0") + QStringLiteral(" und ") + Sub("s", "E") +
                  QStringLiteral("); im Programm fliegt das Teilchen durch die gebauten Röhren "
                                 "und trifft die Spalte nicht im Takt, seine ") +
                  Quote(QStringLiteral("Beschleunigungszeit")) +
                  QStringLiteral(" weicht deshalb von t ab.");
    // The words appear only for groups whose fine run turned back. A reached run returns an empty
    // text, which GroupWords drops.
    const QString turned = GroupWords(groups, [](const TSheetNumbers& n) {
        return n.Fine.Reached ? QString()
                              : QStringLiteral("Das Teilchen kehrt hier um: seine ") +
                                    Quote(QStringLiteral("Beschleunigungszeit")) +
                                    QStringLiteral(" ist die Zeit, bis es die Strecke durch den "
                                                   "Eingang wieder verlässt.");
    });
    // The answer shows the entry and exit drifts of the first group. Each group's totals and times
    // appear in the table below.
    page.push_back(AnswerText(
        Answer(3,
               QStringLiteral("t = ") + Sub("s", "0") + QStringLiteral("/") + Sub("v", "1") +
                   QStringLiteral(" + 9·1/(2·f) + ") + Sub("s", "E") + QStringLiteral("/") +
                   Sub("v", "10") + QStringLiteral(" mit ") + Sub("s", "0") +
                   QStringLiteral(" = ") + Unit(Q(first.EntryDrift), "mm") +
                   QStringLiteral(" und ") + Sub("s", "E") + QStringLiteral(" = ") +
                   Unit(Q(first.ExitDrift), "mm") +
                   QStringLiteral("; die Röhren 1 bis 9 reichen vom Eingang bis zur Mitte von "
                                  "Spalt 9.") +
                   machine + (turned.isEmpty() ? QString() : QStringLiteral(" ") + turned),
               QStringLiteral("Summe 1\u202FP., Ansatz für t 1\u202FP., Ergebnis 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    // Three rows give the same energy 10·q·U in J, keV and MeV. For example, U = 100 gives 1000
    // keV, and the MeV row computes 10·100/1000 = 1 before SheetNumber formats it.
    rows.push_back({QStringLiteral("E = 10·q·U in J"),
                    PerGroup(groups, [](auto& n) { return Joules(n.Setting.Voltage); })});
    rows.push_back({QStringLiteral("E in keV"),
                    PerGroup(groups, [](auto& n) { return Q(n.FormulaEnergyKeV); })});
    rows.push_back({QStringLiteral("E in MeV"), PerGroup(groups, [](auto& n) {
                        return Q(SheetNumber(10.0L * n.Setting.Voltage / 1000.0L, 3, 4));
                    })});
    rows.push_back({Sub("v", "10") + QStringLiteral(" = ") + Root("10") + QStringLiteral("·") +
                        Sub("v", "1") + QStringLiteral(" in ") + SpeedUnit() +
                        QStringLiteral("; β"),
                    PerGroup(groups, [](auto& n) {
                        // The speed from the formula at k = 10 and β share one cell, separated by
                        // a semicolon.
                        return Q(n.FormulaSpeed[10]) + QStringLiteral("; ") + Q(n.Beta);
                    })});
    rows.push_back(
        {QStringLiteral("relativistisch: ") + Sub("v", "10") + QStringLiteral(" in ") + SpeedUnit(),
         PerGroup(groups, [](auto& n) { return Q(n.RelativisticSpeed); })});
    rows.push_back({QStringLiteral("Energie bei ") + Sub("v", "10") +
                        QStringLiteral(" relativistisch mehr: ¾·β<sup>2</sup> in %; in keV"),
                    PerGroup(groups, [](auto& n) {
                        return Q(n.RelativisticPercent) + QStringLiteral("; ") +
                               Q(n.RelativisticKeV);
                    })});
    // The row label takes LimitFactor from the first group, while each group's column shows its
    // own limit energy.
    rows.push_back({QStringLiteral("höchstens möglich, ") + Q(first.LimitFactor) +
                        QStringLiteral("·q·U, in keV"),
                    PerGroup(groups, [](auto& n) { return Q(n.LimitEnergyKeV); })});
    rows.push_back(
        {Quote(QStringLiteral("Endgeschwindigkeit")) + QStringLiteral(" in ") + SpeedUnit(),
         PerGroup(groups, [](auto& n) { return OrDash(n.Fine.FinalSpeed); })});
    rows.push_back({QStringLiteral("kinetische Energie daraus in keV"),
                    PerGroup(groups, [](auto& n) { return OrDash(n.Fine.FinalEnergyKeV); })});
    rows.push_back({QStringLiteral("im Programm bei Simulationsgeschwindigkeit %1: ")
                            .arg(first.Setting.Speed) +
                        Quote(QStringLiteral("Endgeschwindigkeit")) + QStringLiteral(", ") +
                        Quote(QStringLiteral("Beschleunigungszeit")),
                    PerGroup(groups, [](auto& n) {
                        // The final speed of the window run shows the dash when the particle did
                        // not reach the end. Its flight time is printed in either case.
                        return OrDash(n.Window.FinalSpeed) + QStringLiteral("; ") +
                               Q(n.Window.FlightTime);
                    })});
    page.push_back(AnswerText(
        Answer(
            4,
            QStringLiteral("Nach der Vorbeschleunigung und neun Spalten im Scheitel ist E = "
                           "10·q·U und ") +
                Sub("v", "10") + QStringLiteral(" = ") + Root("10") + QStringLiteral("·") +
                Sub("v", "1") + QStringLiteral(". β ist klein: relativistisch gerechnet ist ") +
                Sub("v", "10") + QStringLiteral(" etwas kleiner, und ein Teilchen mit ") +
                Sub("v", "10") +
                QStringLiteral(" hätte um etwa ¾·β<sup>2</sup> mehr Energie (Tabelle). Das zeigt "
                               "sich in den angegebenen Stellen, bleibt aber unter 1\u202F%; das "
                               "Programm rechnet wie die Aufgabe nach Newton, darum ist es mit "
                               "der Rechnung ohne Relativität zu vergleichen. ") +
                GroupWords(groups, FineRunWords) + QStringLiteral(" ") +
                GroupWords(groups, WindowRunWords),
            QStringLiteral("E in drei Einheiten 2\u202FP., ") + Sub("v", "10") +
                QStringLiteral(" und β 1\u202FP., Begründung 1\u202FP., Vergleich 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({QStringLiteral("Frequenz 5\u202F% über der Resonanz"),
                    PerGroup(groups, [](auto& n) { return MHz(n.OffFrequency); })});
    rows.push_back({QStringLiteral("erster Spalt mit Energieverlust"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 0); })});
    rows.push_back({QStringLiteral("seine Phase φ"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 1); })});
    rows.push_back({QStringLiteral("Energiegewinn dort in keV"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 2); })});
    page.push_back(AnswerText(
        Answer(5,
               QStringLiteral("Die halbe Periode ist kürzer als die Flugzeit durch eine Röhre: "
                              "das Teilchen kommt an jedem Spalt später nach dem Scheitel an, φ "
                              "wächst (") +
                   (count > 1 ? QStringLiteral("Gruppe 1: ") : QString()) + PhaseSlip(first) +
                   QStringLiteral("). Ein Spalt bremst, wenn das Teilchen seine Mitte mehr als "
                                  "90° nach dem Scheitel durchquert: dann hat die Spannung das "
                                  "Vorzeichen gewechselt."),
               QStringLiteral("Beschreibung 1\u202FP., Erklärung 1\u202FP., Spalt 1\u202FP., "
                              "Begründung 1\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({QStringLiteral("Maximum der Resonanzkurve"), PerGroup(groups, [](auto& n) {
                        // A best frequency of 0 means the scan found no maximum, so the cell shows
                        // the dash.
                        return n.BestFrequency == 0 ? kDash : MHz(n.BestFrequency);
                    })});
    rows.push_back({QStringLiteral("Endgeschwindigkeit dort in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return OrDash(n.BestFinalSpeed); })});
    // The label states the frequency rule from the 20 MHz reference at 100 kV for the proton mass.
    // Each group's column shows its own FormulaFrequency in MHz.
    rows.push_back(
        {QStringLiteral("Formel: ") + Sub("f", "0") + QStringLiteral(" = ") + Unit("20", "MHz") +
             QStringLiteral("·") + Root(QStringLiteral("U / ") + kV(100)) + QStringLiteral("·") +
             Root(Sub("m", "p") + QStringLiteral(" / m")),
         PerGroup(groups,
                  [](auto& n) { return Unit(Q(n.FormulaFrequency), QStringLiteral("MHz")); })});
    page.push_back(AnswerText(
        Answer(6,
               QStringLiteral("Das Maximum (aus Läufen in Schritten von ") +
                   Unit(QStringLiteral("0,01"), "MHz") +
                   QStringLiteral(" um die Spitze) liegt dort, wo die festen Röhren zur "
                                  "Geschwindigkeit passen. Darunter kommt das Teilchen zu früh "
                                  "an die Spalte (φ\u202F&lt;\u202F0), darüber zu spät "
                                  "(φ\u202F>\u202F0); in beiden "
                                  "Fällen gewinnt es weniger als im Scheitel. Die Kurve im Bild "
                                  "zeigt das Programm; ihre Zacken kommen von den groben "
                                  "Zeitschritten."),
               QStringLiteral("Ablesen und Vergleich 1\u202FP., Erklärung 2\u202FP.")) +
        ValueTable(rows, count)));

    rows.clear();
    // Two pairs of rows, one for each other species: the frequency from the formula, and the
    // slider position to set in the program. The lambdas capture o by value, so each row reads its
    // own species.
    for (int o = 0; o < 2; ++o) {
        rows.push_back({Name(first.Others[o].Which) + QStringLiteral(" bei U nach der Formel"),
                        PerGroup(groups, [o](auto& n) {
                            return Unit(Q(n.Others[o].FormulaMHz), QStringLiteral("MHz"));
                        })});
        rows.push_back({QStringLiteral("im Programm einzustellen"),
                        PerGroup(groups, [o](auto& n) { return MHz(n.Others[o].Position); })});
    }
    // The preset hint is given only if every group uses 100 kV. Otherwise the answer explains that
    // the preset also resets U and f.
    const bool onlyAt100 = std::all_of(groups.begin(), groups.end(), [](const TSheetGroup& g) {
        return g.Numbers.Setting.Voltage == 100;
    });
    const QString preset = Quote(QStringLiteral("optimale Frequenz bei 100kV"));
    page.push_back(AnswerText(
        Answer(7,
               QStringLiteral("Bei gleicher Spannung bekommen sie dieselbe Energie q·U, sind "
                              "aber wegen ihrer anderen Masse um den Faktor ") +
                   Root(QStringLiteral("m / m'")) +
                   QStringLiteral(" schneller oder langsamer; damit die festen Röhren passen, "
                                  "ändert sich die Frequenz um denselben Faktor. ") +
                   (onlyAt100
                        ? QStringLiteral("Nach der Wahl der Teilchenart stellt ") + preset +
                              QStringLiteral(" ") + kV(100) + QStringLiteral(" und ") +
                              MHz(first.Others[0].Position) + QStringLiteral(" (") +
                              Name(first.Others[0].Which) + QStringLiteral(") bzw. ") +
                              MHz(first.Others[1].Position) + QStringLiteral(" (") +
                              Name(first.Others[1].Which) + QStringLiteral(") ein.")
                        : QStringLiteral("Im Programm: Teilchenart wählen, U lassen und f von "
                                         "Hand auf die gerundete Frequenz stellen. ") +
                              preset + QStringLiteral(" hilft nur bei U = ") + kV(100) +
                              QStringLiteral(": es setzt U auf ") + kV(100) +
                              QStringLiteral(" und f auf die Frequenz dafür.")),
               QStringLiteral("je Frequenz 1\u202FP., Prüfung 1\u202FP.")) +
        ValueTable(rows, count)));

    // Answers 8 and 9 are the same for every group and carry no table.
    page.push_back(AnswerText(
        Answer(8,
               QStringLiteral("Ein Spalt beschleunigt nur während der halben Periode, in der das "
                              "elektrische Feld im Spalt in Flugrichtung zeigt, und nur nahe beim "
                              "Scheitel richtig; in der anderen halben Periode bremst er. Teilchen "
                              "eines gleichmäßigen Strahls, die zur falschen Zeit kommen, bleiben "
                              "zurück oder kehren um. Deshalb werden die Teilchen im Takt der "
                              "Wechselspannung eingeschossen, ein Paket je Periode: als ") +
                   Quote(QStringLiteral("Teilchenpakete")) + QStringLiteral("."),
               QStringLiteral("Feld und Halbperiode 1\u202FP., Folgerung 1\u202FP."))));
    page.push_back(AnswerText(Answer(
        9,
        QStringLiteral(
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
        QStringLiteral(
            "Zusatzpunkte: vor dem Scheitel 1\u202FP., nach dem Scheitel und Form der Kurve "
            "1\u202FP., Sollphase vor dem Scheitel 1\u202FP."))));
    // The closing note contrasts the model's mass and charge with the panel's values that the
    // sheet prints.
    page.push_back(AnswerText(
        QStringLiteral("<p><i>Hinweis:</i> Die Simulation rechnet mit m = ") + ModelMass(species) +
        QStringLiteral(" und e = 1,6021764·10<sup>") + kMinus + QStringLiteral("19</sup>") + kThin +
        QStringLiteral("C. Die Tafel „Konstanten“ zeigt die Werte des Arbeitsblatts; der "
                       "Unterschied liegt weit unter der letzten gezeigten Stelle.</p>")));
    return page;
}

} // namespace

// Assembles the whole document: the two task pages for each group in order, then one answer page
// for all groups. A single group gets group number 0, so its pages carry no group labels. The
// vector must hold at least one group, since the answer page reads the first.
std::vector<TSheetPage> WorksheetPages(const std::vector<TSheetGroup>& groups,
                                       const TSheetPlot& accelerator) {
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
