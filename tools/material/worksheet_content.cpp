// The tasks follow what upper-school physics asks of a drift-tube linac, each tied to something
// the students then try in the window; the answers quote the model's own texts.
#include "worksheet_content.h"

#include "plot_look.h"

#include "model/species.h"
#include "model/texts.h"

#include <QStringList>

namespace velantor::material {

// The same title heads every task page, opens the setting line of the answer page and is passed as
// the document's title when the sheet is written as PDF.
const QString WorksheetTitle = QStringLiteral("Arbeitsblatt: Der Driftröhren-Linearbeschleuniger");

namespace {

const QChar kThin(0x202F); // narrow no-break space between a number and its unit
// A true minus sign; Q puts it in place of a leading hyphen so that negative numbers are not set
// with the shorter hyphen.
const QString kMinus = QStringLiteral("\u2212");

// Converts a number text from the model to a QString and swaps only its first character: "-12,5"
// becomes "−12,5", while a hyphen further inside is left as it is.
QString Q(const std::string& text) {
    QString q = QString::fromStdString(text);
    if (q.startsWith(QLatin1Char('-')))
        q.replace(0, 1, kMinus);
    return q;
}

// A value the runs did not give (no particle passed the end) shows as a dash.
const QString kDash = QStringLiteral("–");

// An empty text is what a run leaves for a value it never reached, so it shows as the dash; any
// other text goes through Q and gets its minus sign.
QString OrDash(const std::string& text) {
    return text.empty() ? kDash : Q(text);
}

// Joins number and unit with the narrow no-break space, so "100" and "kV" give "100 kV" and a line
// break can never fall between them.
QString Unit(const QString& number, const QString& unit) {
    return number + kThin + unit;
}

// The HTML subscripts give index notation such as v₁ or L_k; the PDF and ODT writers both read
// this markup.
QString Sub(const QString& base, const QString& index) {
    return base + QStringLiteral("<sub>") + index + QStringLiteral("</sub>");
}

// A root sign with its bar over a single term; a radicand of several terms stands in parentheses
// instead, since a bar over an index breaks and the ODF writer keeps none.
QString Root(const QString& radicand) {
    // Either a space or a middle dot marks a radicand of several terms. Root("k") and Root("10")
    // therefore get a bar, while Root("2·q·U / m") and the mass-ratio roots are set as √(…).
    if (radicand.contains(QLatin1Char(' ')) || radicand.contains(QChar(0xB7)))
        return QStringLiteral("√(") + radicand + QStringLiteral(")");
    return QStringLiteral("√<span style=\"text-decoration: overline\">") + radicand +
           QStringLiteral("</span>");
}

// Formats through the model's own frequency text rather than the raw position. UpdateFrequency is
// called first and the global Frequency is read after it, so every call leaves that shared value
// set to this position.
QString MHz(int position) {
    UpdateFrequency(position);
    return Unit(Q(std::string(FrequencyText(Frequency))), QStringLiteral("MHz"));
}

// A voltage position is used directly as the number of kilovolts, so 100 gives "100 kV".
QString kV(int position) {
    return Unit(QString::number(position), QStringLiteral("kV"));
}

// Speeds on the sheet are given in millions of metres per second, and the same unit text is used
// in the blank table, in the task texts and in every answer row.
QString SpeedUnit() {
    return QStringLiteral("10<sup>6</sup>") + kThin + QStringLiteral("m/s");
}

// The masses as the constants panel prints them.
QString PanelMass(Species s) {
    // Deuteron and triton have their own mantissas and every other species falls through to the
    // proton's; all three use the same power of ten.
    const QString mantissa = s == Species::Deuteron ? QStringLiteral("3,34358348")
                             : s == Species::Triton ? QStringLiteral("5,00735630")
                                                    : QStringLiteral("1,672621777");
    return Unit(mantissa + QStringLiteral("·10<sup>") + kMinus + QStringLiteral("27</sup>"),
                QStringLiteral("kg"));
}

// The mass the model computes with, where it differs from the panel's.
QString ModelMass(Species s) {
    // Only the answer page's closing note quotes these values, beside the electron charge the
    // model uses, and contrasts them with the given values printed by PanelMass.
    const QString mantissa = s == Species::Deuteron ? QStringLiteral("3,34358348")
                             : s == Species::Triton ? QStringLiteral("5,0073563")
                                                    : QStringLiteral("1,67262158");
    return Unit(mantissa + QStringLiteral("·10<sup>") + kMinus + QStringLiteral("27</sup>"),
                QStringLiteral("kg"));
}

// The charge given to the students as q = e, to the same number of digits as the panel shows it.
const QString kPanelCharge =
    QStringLiteral("1,602176565·10<sup>") + kMinus + QStringLiteral("19</sup>") + kThin + "C";

// German quotation marks around the window's button and field names, so the students can find them
// in the program.
QString Quote(const QString& text) {
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// Every task is a paragraph of its own, starting with a bold "Aufgabe n" and two fixed spaces
// before the text.
QString Task(int number, const QString& text) {
    return QStringLiteral("<p><b>Aufgabe %1</b>&nbsp;&nbsp;").arg(number) + text +
           QStringLiteral("</p>");
}

QString Heading(const QString& text) {
    return QStringLiteral("<p style=\"font-size: 16pt\"><b>") + text + QStringLiteral("</b></p>");
}

// %1 is the cell padding, left open so that each table can set its own: 5 for the blank student
// table, 2 for the value tables and 1.5 for the dense length table.
const QString kTableStart = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\" border=\"1\" "
    "style=\"border-collapse: collapse; border-style: solid; border-color: #555555\">");

// Blocks that take no gap argument end 2.5 mm above the next; callers pass 0 when writing lines or
// a column must follow the text directly.
TSheetBlock Text(const QString& html, double gapAfter = 2.5) {
    TSheetBlock b;
    b.Html = html;
    b.GapAfterMm = gapAfter;
    return b;
}

// Empty ruled lines for the students' answers, with count lines; no text goes with them.
TSheetBlock Lines(int count) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Lines;
    b.Lines = count;
    return b;
}

// Takes the plot's drawing function, size and rendered picture together, so either writer can use
// whichever it needs. A width of 0 is what the column figures pass.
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

// With group 0, meaning a single group, the bold line carries only the species. Every value shown
// comes from the group's own setting, except L1, which is the same for all groups.
QString GivenValues(const TSheetNumbers& n, int group) {
    const TRunSettings& s = n.Setting;
    QString html = QStringLiteral("<p><b>");
    if (group > 0)
        html += QStringLiteral("Gruppe %1: ").arg(group);
    html += SpeciesCaption(s.SpeciesChoice) + QStringLiteral("</b><br>Masse: m = ") +
            PanelMass(s.SpeciesChoice) + QStringLiteral("<br>Ladung: q = e = ") + kPanelCharge +
            QStringLiteral("<br>Spannung an den Driftröhren: U = ") + kV(s.Voltage) +
            QStringLiteral("<br>Frequenz: f = ") + MHz(s.Frequency) +
            QStringLiteral("<br>erste Driftröhre: ") + Sub("L", "1") + QStringLiteral(" = ") +
            Unit(QStringLiteral("0,109424"), "m") +
            QStringLiteral("<br>Simulationsgeschwindigkeit: ") + QString::number(s.Speed) +
            QStringLiteral("</p>");
    return html;
}

// Ten columns for k = 1…10 follow a label column of 16 %. The v_k and L_k rows are left as
// non-breaking spaces, so the cells keep their height and are left for the students to fill.
QString EmptyTable() {
    QString html = kTableStart.arg(5) + QStringLiteral("<tr><td width=\"16%\"><b>k</b></td>");
    for (int k = 1; k <= 10; ++k)
        html += QStringLiteral("<td align=\"center\"><b>%1</b></td>").arg(k);
    html += QStringLiteral("</tr>");
    for (const QString& row : {Sub("v", "k") + QStringLiteral(" in ") + SpeedUnit(),
                               Sub("L", "k") + QStringLiteral(" in m")}) {
        html += QStringLiteral("<tr><td>") + row + QStringLiteral("</td>");
        for (int k = 1; k <= 10; ++k)
            html += QStringLiteral("<td>&nbsp;</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Built top to bottom: heading, name and date fields, the accelerator picture with the given
// values beside it, the introduction, and then tasks 1 to 7. The last four tasks are set in
// two-column blocks of figure or text plus answer lines.
TSheetPage TaskPage(const TSheetGroup& g, int group, const TSheetPlot& accelerator) {
    const TSheetNumbers& n = g.Numbers;
    TSheetPage page;
    page.push_back(Text(Heading(WorksheetTitle), 1));
    TSheetBlock nameDate;
    nameDate.Kind = TSheetBlock::TKind::NameDate;
    nameDate.GapAfterMm = 3;
    page.push_back(nameDate);

    page.push_back(Figure(accelerator, 104, GivenValues(n, group), 0));

    page.push_back(Text(
        QStringLiteral(
            "<p>Die Teilchen werden vor der ersten Driftröhre mit der Spannung U "
            "vorbeschleunigt und in jedem der neun Spalte erneut beschleunigt, am stärksten im "
            "Scheitel der Wechselspannung; in den Röhren fliegen sie kräftefrei. Rechne ohne "
            "relativistische Korrektur.</p>"),
        1.5));
    page.push_back(
        Text(Task(1, QStringLiteral("Berechne die Geschwindigkeit ") + Sub("v", "1") +
                         QStringLiteral(", mit der die Teilchen nach der Vorbeschleunigung in die "
                                        "erste Driftröhre eintreten (q·U = ½·m·") +
                         Sub("v", "1") + QStringLiteral("<sup>2</sup>)."))));
    // Removes the default gap after task 1, so its single answer line sits directly under the
    // formula.
    page.back().GapAfterMm = 0;
    page.push_back(Lines(1));
    page.push_back(Text(
        Task(2, QStringLiteral("Nach k Beschleunigungen ist ") + Sub("v", "k") +
                    QStringLiteral(" = ") + Root("k") + QStringLiteral("·") + Sub("v", "1") +
                    QStringLiteral(". Damit das Teilchen jeden Spalt im Scheitel trifft, muss es "
                                   "die Röhre k in einer halben Periode durchfliegen: ") +
                    Sub("L", "k") + QStringLiteral(" = ") + Sub("v", "k") +
                    QStringLiteral(" / (2·f). Fülle die Tabelle aus.")) +
        EmptyTable()));
    page.push_back(Text(
        Task(3, QStringLiteral("Welche kinetische Energie und welche Geschwindigkeit haben die "
                               "Teilchen am Ende, nach der Vorbeschleunigung und neun Spalten? "
                               "Starte mit U und f ") +
                    Quote(QStringLiteral("Start: einzelnes Teilchen")) +
                    QStringLiteral(" und vergleiche mit ") +
                    Quote(QStringLiteral("Endgeschwindigkeit")) + QStringLiteral(" und ") +
                    Quote(QStringLiteral("Beschleunigungszeit")) + QStringLiteral(".")),
        0));
    page.push_back(Lines(2));

    TSheetBlock plots;
    plots.Kind = TSheetBlock::TKind::Columns;
    // Each column stacks plot, task and two lines. The scan's end positions and the off-resonance
    // frequency are formatted here through MHz, which also resets the shared frequency.
    plots.Columns = {
        {Figure(g.Resonance, 0, QString(), 0),
         Text(Task(4, QStringLiteral("Die Resonanzkurve: jeder Punkt ist ein Teilchen, das mit "
                                     "einer anderen Frequenz gestartet wurde (") +
                          MHz(n.Scan.From) + QStringLiteral(" bis ") + MHz(n.Scan.To) +
                          QStringLiteral("). Bei welcher Frequenz ist die Endgeschwindigkeit "
                                         "am größten? Warum fällt die Kurve auf einer Seite "
                                         "steil ab, auf der anderen flach?")),
              0),
         Lines(2)},
        {Figure(g.Gaps, 0, QString(), 0),
         Text(Task(5, QStringLiteral("Derselbe Lauf mit ") + MHz(n.OffFrequency) +
                          QStringLiteral(", 5 % über f: Energiegewinn (Balken) und Phase zum "
                                         "Scheitel (Punkte) in jedem Spalt. In welchem Spalt "
                                         "verliert das Teilchen zum ersten Mal Energie? "
                                         "Warum?")),
              0),
         Lines(2)},
    };
    page.push_back(plots);
    TSheetBlock last;
    last.Kind = TSheetBlock::TKind::Columns;
    // Tasks 6 and 7 have no plot, so each column is only the task text and its two answer lines.
    last.Columns = {
        {Text(Task(6, QStringLiteral("Welche Frequenz brauchen Deuteriumkerne und Tritiumkerne "
                                     "bei derselben Spannung U? Prüfe bei ") +
                          kV(100) + QStringLiteral(" mit ") +
                          Quote(QStringLiteral("optimale Frequenz bei 100kV")) +
                          QStringLiteral(".")),
              0),
         Lines(2)},
        {Text(Task(7, QStringLiteral("Starte ") + Quote(QStringLiteral("Start: Teilchenpakete")) +
                          QStringLiteral(". Warum beschleunigt ein Driftröhren-"
                                         "Linearbeschleuniger keinen kontinuierlichen Strahl, "
                                         "sondern nur ") +
                          Quote(QStringLiteral("Teilchenpakete")) + QStringLiteral("?")),
              0),
         Lines(2)},
    };
    page.push_back(last);
    return page;
}

// A table of values with a column per group; its header names the groups when there are
// several.
QString ValueTable(const std::vector<std::pair<QString, QStringList>>& rows, int groups) {
    // Without a header row the label column takes 60 % and the single value column the rest. With
    // several groups it shrinks to 34 % and the groups share what is left.
    QString html = kTableStart.arg(2);
    if (groups > 1) {
        html += QStringLiteral("<tr><td></td>");
        for (int g = 1; g <= groups; ++g)
            html += QStringLiteral("<td align=\"right\"><b>Gruppe %1</b></td>").arg(g);
        html += QStringLiteral("</tr>");
    }
    for (const auto& [label, values] : rows) {
        // Each row needs exactly one value per group, as PerGroup gives them, or its cells would
        // no longer sit under the group headers.
        html += QStringLiteral("<tr><td width=\"%1%\">").arg(groups > 1 ? 34 : 60) + label +
                QStringLiteral("</td>");
        for (const QString& v : values)
            html += QStringLiteral("<td align=\"right\">") + v + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Values come in the order of the groups, which is the order of the task pages and their group
// numbers.
template <typename F> QStringList PerGroup(const std::vector<TSheetGroup>& groups, F value) {
    QStringList values;
    for (const TSheetGroup& g : groups)
        values << value(g.Numbers);
    return values;
}

// Answers are numbered "1." to "7." to match the tasks, without the word "Aufgabe" so they take
// less room.
QString Answer(int number, const QString& explanation) {
    return QStringLiteral("<p><b>%1.</b>&nbsp;&nbsp;").arg(number) + explanation +
           QStringLiteral("</p>");
}

// v_k and L_k by the formula for each group beside the tubes as built; with several groups a
// header row names them.
QString LengthTable(const std::vector<TSheetGroup>& groups) {
    // All groups share the built tube lengths, so the model column is taken from the first group,
    // while each group adds its own formula columns. TubeLength, FormulaSpeed and FormulaLength
    // are indexed by k from 1 to 10.
    const size_t count = groups.size();
    QString html = kTableStart.arg(1.5);
    // With several groups the header row leaves the k and model columns empty and spans each
    // group's name over its two formula columns.
    if (count > 1) {
        html += QStringLiteral("<tr><td></td><td></td>");
        for (size_t g = 1; g <= count; ++g)
            html +=
                QStringLiteral("<td colspan=\"2\" align=\"center\"><b>Gruppe %1</b></td>").arg(g);
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("<tr><td><b>k</b></td><td align=\"right\"><b>") + Sub("L", "k") +
            QStringLiteral(" im Modell</b></td>");
    for (size_t g = 0; g < count; ++g)
        html += QStringLiteral("<td align=\"right\"><b>") + Sub("v", "k") +
                QStringLiteral("</b></td><td align=\"right\"><b>") + Sub("L", "k") +
                QStringLiteral(" = ") + Sub("v", "k") + QStringLiteral("/(2f)</b></td>");
    html += QStringLiteral("</tr>");
    for (int k = 1; k <= 10; ++k) {
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">").arg(k) +
                Q(groups.front().Numbers.TubeLength[k]) + QStringLiteral("</td>");
        for (const TSheetGroup& g : groups)
            html += QStringLiteral("<td align=\"right\">") + Q(g.Numbers.FormulaSpeed[k]) +
                    QStringLiteral("</td><td align=\"right\">") + Q(g.Numbers.FormulaLength[k]) +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// field selects what is shown: 0 is the number of the gap, 1 its phase, 2 its energy gain. A
// negative FirstLossIndex means no gap took energy away, shown as "keiner" for the gap and dashes
// for the other two.
QString FirstLoss(const TSheetNumbers& n, int field) {
    if (n.FirstLossIndex < 0)
        return field == 0 ? QStringLiteral("keiner") : kDash;
    const TGapCrossing& c = n.OffCrossings[static_cast<size_t>(n.FirstLossIndex)];
    if (field == 0)
        return QString::number(c.Gap);
    if (field == 1)
        return Unit(Q(SheetNumber(c.PhaseDegrees, 2, 6)), QStringLiteral("°")).remove(kThin);
    return Unit(Q(SheetNumber(c.GainKeV, 3, 7)), QStringLiteral("keV"));
}

// The phases up to the first loss, as the slip the students should notice.
QString PhaseSlip(const TSheetNumbers& n) {
    QStringList phases;
    // Includes the losing gap itself; with FirstLossIndex 3, crossings 0 to 3 give four phases.
    // With no loss every crossing is listed, and the bound on size guards an index beyond the
    // list.
    const size_t last =
        n.FirstLossIndex < 0 ? n.OffCrossings.size() : static_cast<size_t>(n.FirstLossIndex) + 1;
    for (size_t i = 0; i < last && i < n.OffCrossings.size(); ++i)
        phases << Q(SheetNumber(n.OffCrossings[i].PhaseDegrees, 0, 6)) + QStringLiteral("°");
    return phases.join(QStringLiteral(", "));
}

// The answers are set a little smaller than the tasks, so that the sheet holds six groups.
TSheetBlock AnswerText(const QString& html) {
    // Answer blocks end 2 mm apart and are set at 8.5 pt, where the tasks keep the default.
    TSheetBlock b = Text(html, 2);
    b.FontPt = 8.5;
    return b;
}

TSheetPage AnswerPage(const std::vector<TSheetGroup>& groups) {
    const int count = static_cast<int>(groups.size());
    // Species and simulation speed are read from the first group alone, since the groups of a
    // worksheet differ only in voltage and frequency.
    const TSheetNumbers& first = groups.front().Numbers;
    const Species species = first.Setting.SpeciesChoice;
    TSheetPage page;
    page.push_back(Text(Heading(QStringLiteral("Lösungen")), 1));

    QString setting = QStringLiteral("<p>") + WorksheetTitle + QStringLiteral(", ") +
                      SpeciesCaption(species) + QStringLiteral(", Simulationsgeschwindigkeit ") +
                      QString::number(first.Setting.Speed);
    // A single group has its U and f in this opening line. Several groups get an extra first row
    // in the answer-1 table that lists each group's setting instead.
    if (count == 1)
        setting += QStringLiteral(", U = ") + kV(first.Setting.Voltage) + QStringLiteral(", f = ") +
                   MHz(first.Setting.Frequency);
    setting += QStringLiteral(". Alle Zahlen der Simulation stammen aus demselben Modell wie das "
                              "Fenster.</p>");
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
        Text(Answer(1, QStringLiteral("Die Vorbeschleunigung gibt die Energie q·U = ½·m·") +
                           Sub("v", "1") + QStringLiteral("<sup>2</sup>.")) +
             ValueTable(rows, count)));

    page.push_back(AnswerText(
        Answer(2, QStringLiteral("Die Röhren sind fest gebaut, für Protonen bei ") + kV(100) +
                      QStringLiteral(" und ") + MHz(2000) + QStringLiteral(": ") + Sub("L", "k") +
                      QStringLiteral(" = ") + Root("k") + QStringLiteral("·") + Sub("L", "1") +
                      QStringLiteral(" mit ") + Sub("L", "1") + QStringLiteral(" = ") +
                      Unit(QStringLiteral("0,10942368"), "m") +
                      QStringLiteral(". Die Formel gibt die Längen, die zu U und f passen "
                                     "(") +
                      Sub("v", "k") + QStringLiteral(" in ") + SpeedUnit() + QStringLiteral(", ") +
                      Sub("L", "k") +
                      QStringLiteral(" in mm). Kleine Unterschiede kommen von Rundungen (") +
                      Sub("L", "1") +
                      QStringLiteral(" auf 10 nm, f auf die Stellung des Schiebereglers); große "
                                     "zeigen, dass f nicht zu U passt.")) +
        LengthTable(groups)));

    // The one rows vector is reused for each answer's table and cleared before the next one is
    // filled.
    rows.clear();
    rows.push_back({QStringLiteral("E = 10·q·U (Vorbeschleunigung und 9 Spalte) in keV"),
                    PerGroup(groups, [](auto& n) { return Q(n.FormulaEnergyKeV); })});
    rows.push_back({Sub("v", "10") + QStringLiteral(" = ") + Root("10") + QStringLiteral("·") +
                        Sub("v", "1") + QStringLiteral(" in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return Q(n.FormulaSpeed[10]); })});
    rows.push_back({Quote(QStringLiteral("Endgeschwindigkeit")) +
                        QStringLiteral(" im Fenster in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) {
                        // An empty final speed shows as "(leer)", while the energy derived from it
                        // shows as a dash through OrDash.
                        return n.FinalSpeed.empty() ? QStringLiteral("(leer)") : Q(n.FinalSpeed);
                    })});
    rows.push_back({Quote(QStringLiteral("Beschleunigungszeit")) + QStringLiteral(" in µs"),
                    PerGroup(groups, [](auto& n) { return Q(n.FlightTime); })});
    rows.push_back({QStringLiteral("kinetische Energie aus der Endgeschwindigkeit in keV"),
                    PerGroup(groups, [](auto& n) { return OrDash(n.FinalEnergyKeV); })});
    page.push_back(AnswerText(
        Answer(3, QStringLiteral("Nach zehn Beschleunigungen um q·U ist E = 10·q·U und ") +
                      Sub("v", "10") + QStringLiteral(" = ") + Root("10") + QStringLiteral("·") +
                      Sub("v", "1") +
                      QStringLiteral(". Die Simulation weicht etwas ab, weil das Teilchen die "
                                     "Spalte nicht genau im Scheitel durchquert und in kleinen "
                                     "Zeitschritten gerechnet wird.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({QStringLiteral("Maximum der Resonanzkurve"), PerGroup(groups, [](auto& n) {
                        // A best frequency of 0 stands for a resonance scan that found no maximum,
                        // so a dash is shown instead of calling MHz.
                        return n.BestFrequency == 0 ? kDash : MHz(n.BestFrequency);
                    })});
    rows.push_back({QStringLiteral("Endgeschwindigkeit dort in ") + SpeedUnit(),
                    PerGroup(groups, [](auto& n) { return OrDash(n.BestFinalSpeed); })});
    rows.push_back({QStringLiteral("Formel: f = ") + Unit("20", "MHz") + QStringLiteral("·") +
                        Root(QStringLiteral("U / ") + kV(100)) + QStringLiteral("·") +
                        Root(Sub("m", "p") + QStringLiteral(" / m")),
                    PerGroup(groups, [](auto& n) {
                        return Unit(Q(n.FormulaFrequency), QStringLiteral("MHz"));
                    })});
    page.push_back(AnswerText(
        Answer(4,
               QStringLiteral(
                   "Das Maximum liegt dort, wo die festen Röhren zur Geschwindigkeit passen. "
                   "Unterhalb kommt das Teilchen zu früh an einen Spalt, vor dem Scheitel, wo die "
                   "Spannung noch steigt: ein zu frühes Teilchen gewinnt weniger, wird langsamer "
                   "und rückt wieder zum Scheitel – die Kurve fällt flach ab. Oberhalb kommt es "
                   "nach dem Scheitel, wo die Spannung schon fällt: es gewinnt weniger, kommt noch "
                   "später, bis ein Spalt es bremst – die Kurve fällt steil ab.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({QStringLiteral("Frequenz 5 % höher"),
                    PerGroup(groups, [](auto& n) { return MHz(n.OffFrequency); })});
    rows.push_back({QStringLiteral("erster Spalt mit Energieverlust"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 0); })});
    rows.push_back({QStringLiteral("seine Phase zum Scheitel"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 1); })});
    rows.push_back({QStringLiteral("Energiegewinn dort"),
                    PerGroup(groups, [](auto& n) { return FirstLoss(n, 2); })});
    // The slipping phases are quoted for the first group only, labelled "Gruppe 1" when there are
    // several; the other groups' first losses stand in the table below.
    page.push_back(AnswerText(
        Answer(5,
               QStringLiteral("Die halbe Periode ist kürzer als die Flugzeit durch eine Röhre: "
                              "das Teilchen kommt an jedem Spalt später nach dem Scheitel an (") +
                   (count > 1 ? QStringLiteral("Gruppe 1: ") : QString()) + PhaseSlip(first) +
                   QStringLiteral("). Ab 90° hat die Spannung das Vorzeichen gewechselt und "
                                  "bremst.")) +
        ValueTable(rows, count)));

    rows.clear();
    rows.push_back({QStringLiteral("Deuteriumkerne bei U"), PerGroup(groups, [](auto& n) {
                        return Unit(Q(n.DeuteronFormula), QStringLiteral("MHz"));
                    })});
    rows.push_back({QStringLiteral("Tritiumkerne bei U"), PerGroup(groups, [](auto& n) {
                        return Unit(Q(n.TritonFormula), QStringLiteral("MHz"));
                    })});
    // The preset frequencies come from the first group alone, since the presets belong to 100 kV
    // and not to any group's setting.
    page.push_back(AnswerText(
        Answer(6,
               QStringLiteral("Bei gleicher Spannung bekommen sie dieselbe Energie, sind aber "
                              "schwerer und daher um den Faktor ") +
                   Root(Sub("m", "p") + QStringLiteral(" / m")) +
                   QStringLiteral(" langsamer; damit die festen Röhren passen, muss die Frequenz "
                                  "um denselben Faktor kleiner sein. ") +
                   Quote(QStringLiteral("optimale Frequenz bei 100kV")) +
                   QStringLiteral(" stellt ") + kV(100) + QStringLiteral(" und ") +
                   MHz(first.DeuteronPreset) + QStringLiteral(" (Deuteriumkerne) bzw. ") +
                   MHz(first.TritonPreset) + QStringLiteral(" (Tritiumkerne) ein.")) +
        ValueTable(rows, count)));

    page.push_back(AnswerText(Answer(
        7, QStringLiteral("Ein Spalt beschleunigt nur während der halben Periode, in der seine "
                          "Spannung in Flugrichtung zeigt, und nur in der Nähe des Scheitels "
                          "richtig; in der anderen halben Periode bremst er. Teilchen eines "
                          "kontinuierlichen Strahls, die zur falschen Zeit kommen, bleiben zurück "
                          "oder kehren um. Deshalb werden die Teilchen synchron zur "
                          "Hochfrequenz als ") +
               Quote(QStringLiteral("Teilchenpakete")) +
               QStringLiteral(" eingeschossen (mit einem Prebuncher), ein Paket je Periode."))));
    // The closing note sets the model's mass and charge against the worksheet's values, so that
    // students who compute with the given data know where small differences come from.
    page.push_back(AnswerText(
        QStringLiteral("<p><i>Hinweis:</i> Die Simulation rechnet mit m = ") + ModelMass(species) +
        QStringLiteral(" und e = 1,6021764·10<sup>") + kMinus + QStringLiteral("19</sup>") + kThin +
        QStringLiteral("C. Die Tafel „Konstanten“ zeigt die Werte des Arbeitsblatts; der "
                       "Unterschied liegt weit unter der letzten gezeigten Stelle.</p>")));
    return page;
}

} // namespace

// groups must not be empty, because the answer page reads its front. The task pages are numbered
// 1, 2, … only when there are several groups, otherwise they carry group 0. One answer page for
// all groups always comes last.
std::vector<TSheetPage> WorksheetPages(const std::vector<TSheetGroup>& groups,
                                       const TSheetPlot& accelerator) {
    std::vector<TSheetPage> pages;
    const int count = static_cast<int>(groups.size());
    for (int g = 0; g < count; ++g)
        pages.push_back(
            TaskPage(groups[static_cast<size_t>(g)], count > 1 ? g + 1 : 0, accelerator));
    pages.push_back(AnswerPage(groups));
    return pages;
}

} // namespace velantor::material
