// The reader's texts. The paragraphs say word for word what the info page says; only the
// formulas, which the page sets as printed mathematics, and the units that a speech synthesiser
// would spell letter by letter are written out in words.
#include "app/reader_texts.h"

#include <QStringList>

#include "model/texts.h"

namespace velantor {

// The heading and three paragraphs are joined by newlines, so each paragraph is one line of the
// readable text.
QString InfoPageText() {
    return QStringList{
        QStringLiteral("Velantor"),
        QStringLiteral(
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
            "dem Takt gerät."),
        QStringLiteral(
            "Ein Beschleuniger dieser Bauart kann keinen kontinuierlichen Strahl liefern, denn "
            "gleichzeitig werden nur diejenigen Teilchen vorwärts beschleunigt, die sich während "
            "der Scheitelphase der Spannung in jedem zweiten Spalt befinden. Die Teilchen müssen "
            "deshalb als genau synchronisierte Teilchenpakete (Bunches) eingeschossen werden, "
            "meist durch einen sogenannten Prebuncher. In der Simulation lassen sich die "
            "Bewegung der Teilchenpakete und die Auswirkungen schlecht abgestimmter Parameter "
            "beobachten."),
        QStringLiteral("In dem kurzen Beschleuniger erreichen die Protonen nur wenige Prozent der "
                       "Lichtgeschwindigkeit. Effekte der Relativitätstheorie werden in der "
                       "Simulation deshalb nicht berücksichtigt."),
    }
        .join(QLatin1Char('\n'));
}

// The heading and each constant are joined by newlines, one line per constant. Exponents and units
// are spelled in words because the window sets them as raised digits and short symbols.
QString ConstantsText() {
    return QStringList{
        QStringLiteral("Die Simulation verwendet:"),
        QStringLiteral("Elementarladung: e gleich 1,602176565 mal 10 hoch minus 19 Coulomb"),
        QStringLiteral("Masse Proton: m gleich 1,672621777 mal 10 hoch minus 27 Kilogramm"),
        QStringLiteral("Masse Deuteron: m gleich 3,34358348 mal 10 hoch minus 27 Kilogramm"),
        QStringLiteral("Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm"),
    }
        .join(QLatin1Char('\n'));
}

QString VoltageValueText(int position) {
    // The model's text is a std::string_view, which need not end in a null. It is converted with
    // its explicit length, as UTF-8, so that the reader hears exactly what the window shows.
    const std::string_view shown = VoltageText(position);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())) +
           QStringLiteral(" kV");
}

// The field's text is used as shown, so the decimal separator matches the window.
QString FrequencyValueText(const QString& shown) {
    return shown + QStringLiteral(" MHz");
}

// A position is 2.5 ps of model time a step (UpdateTimeStep); a test holds the two together.
QString SpeedValueText(int position, int maximum) {
    // Each position is 2.5 picoseconds. Position 120 gives 300, and position 3 gives 7.5, whose
    // point is replaced by the model's DecimalSeparator so the number reads as the window writes
    // it. With 'g' and 6 digits, whole values carry no trailing zeros.
    return QStringLiteral("%1 von %2, Zeitschritt %3 Pikosekunden")
        .arg(position)
        .arg(maximum)
        .arg(QString::number(position * 2.5, 'g', 6)
                 .replace(QLatin1Char('.'), QString::fromStdString(DecimalSeparator)));
}

namespace {

// The speed field shows multiples of 10⁶ m/s. Here the unit is written out in words so a
// synthesiser does not spell the symbols letter by letter.
const char* const kSpeedUnit = "mal 10 hoch 6 Meter pro Sekunde";
const char* const kTimeUnit = "Mikrosekunden";

QString FieldText(const QString& shown, const char* unit) {
    // Trimming makes a field holding only blanks count as empty. Surrounding spaces are also
    // dropped, so " 2,97 " becomes "2,97 mal 10 hoch 6 Meter pro Sekunde".
    const QString number = shown.trimmed();
    return number.isEmpty() ? QStringLiteral("noch kein Ergebnis")
                            : number + QLatin1Char(' ') + QString::fromUtf8(unit);
}

} // namespace

QString FinalSpeedFieldText(const QString& shown) {
    return FieldText(shown, kSpeedUnit);
}

QString FlightTimeFieldText(const QString& shown) {
    return FieldText(shown, kTimeUnit);
}

QString SingleRunEndText(const QString& finalSpeed, const QString& flightTime, bool stopped) {
    // The speed is first built as the field would read it. It is then replaced when the field is
    // empty, because a finished run with no speed needs its reason rather than "noch kein
    // Ergebnis".
    QString speed = FinalSpeedFieldText(finalSpeed);
    if (finalSpeed.trimmed().isEmpty())
        speed = stopped ? QStringLiteral("keine, der Lauf wurde angehalten")
                        : QString::fromUtf8("keine, das Teilchen ist rückwärts ausgetreten");
    // Both values are substituted in one pass by the two-argument arg, so a percent sign inside
    // the speed text is never taken as a placeholder.
    return QStringLiteral("Lauf beendet. Endgeschwindigkeit %1, Beschleunigungszeit %2")
        .arg(speed, FlightTimeFieldText(flightTime));
}

QString LastResultText(const QString& finalSpeed, const QString& flightTime) {
    const QString speed = finalSpeed.trimmed();
    // This text keeps the short unit 10⁶ m/s rather than words. An empty speed becomes "keine"
    // with no reason, and the flight time is only trimmed, without a unit check.
    return QStringLiteral("Letztes Ergebnis: Endgeschwindigkeit %1, Beschleunigungszeit %2 "
                          "Mikrosekunden")
        .arg(speed.isEmpty() ? QStringLiteral("keine") : speed + QStringLiteral(" 10⁶ m/s"),
             flightTime.trimmed());
}

} // namespace velantor
