// The info page: heading, two rules and three justified German paragraphs whose formulas are
// set as printed mathematics. Hyphenation points are marked '|' in the text below; the line
// breaker uses only those, so every run breaks the lines the same way. The words the page quotes
// have none and a quoted phrase is held together by '~', so that they stand as quoted.
#include "pictures.h"
#include "typeset.h"

#include <QFontMetricsF>
#include <QPainter>

#include <map>

namespace velantor::pictures {
namespace {

using typeset::Box;

// Each {name} must match a key in Formulas exactly: ParagraphWords looks names up with map::at,
// which throws std::out_of_range for an unknown name.
const QString Paragraphs[3] = {
    QStringLiteral(
        "Das Pro|gramm si|mu|liert einen Drift|röh|ren-|Li|ne|ar|be|schleu|ni|ger für "
        "_Protonen_. Da der Bild|schirm nur be|grenz|ten Platz bie|tet, be|sitzt der "
        "Be|schleu|ni|ger in der Si|mu|la|ti|on nur 10~Driftröhren. Bevor die Protonen "
        "die ers|te Röh|re er|rei|chen, wer|den sie vorbeschleunigt: Sie durch|lau|fen "
        "eine Span|nung, die dem Schei|tel|wert der Wech|sel|span|nung an den Röh|ren "
        "ent|spricht. Ein Pro|ton in der zehn|ten Röh|re ist somit zehn|mal durch die|sel|be "
        "Span|nung be|schleu|nigt wor|den, ein|mal im Vor|be|schleu|ni|ger und neun|mal in "
        "den Spal|ten zwi|schen den Röh|ren. Für die Ge|schwin|dig|keit in der {k}-ten "
        "Röh|re gilt daher {v_k}, also {v_k_root}. Der Be|schleu|ni|ger ar|bei|tet am "
        "bes|ten, wenn die Protonen die Spal|te ge|nau dann durch|que|ren, wenn die "
        "Wech|sel|span|nung ihre Schei|tel|wer|te er|reicht; da|zwi|schen sol|len sie sich "
        "im In|ne|ren der Röh|ren auf|hal|ten, wo sie kein Feld spü|ren und kräf|te|frei "
        "wei|ter|flie|gen. Dar|aus er|gibt sich die Be|din|gung für die Röh|ren|län|gen: "
        "{L_k_period}, wo|bei {T} die Pe|ri|oden|dau|er der Wech|sel|span|nung ist, oder, "
        "mit der Fre|quenz {f} aus|ge|drückt, {L_k_frequency}. Die Röh|ren|län|gen sind im "
        "Pro|gramm fest vor|ge|ge|ben und fol|gen der Be|zie|hung {L_k_root} mit {L_1}. Bei "
        "einer Span|nungs|am|pli|tu|de von 100kV er|gibt sich dar|aus eine "
        "Be|triebs|fre|quenz von ge|nau 20MHz. Wählt man eine an|de|re "
        "Be|schleu|ni|gungs|span|nung, was das Pro|gramm zu|lässt, so muss die Fre|quenz neu "
        "be|rech|net und ent|spre|chend ein|ge|stellt wer|den, da|mit der Be|schleu|ni|ger "
        "nicht aus dem Takt ge|rät."),
    QStringLiteral("Ein Be|schleu|ni|ger die|ser Bau|art kann keinen kon|ti|nu|ier|li|chen Strahl "
                   "lie|fern, denn gleich|zei|tig wer|den nur die|je|ni|gen Teil|chen vor|wärts "
                   "be|schleu|nigt, die sich wäh|rend der Schei|tel|pha|se der Span|nung in je|dem "
                   "zwei|ten Spalt be|fin|den. Die Teil|chen müs|sen des|halb als ge|nau "
                   "syn|chro|ni|sier|te Teilchenpakete~(Bunches) ein|ge|schos|sen wer|den, meist "
                   "durch einen so|ge|nann|ten Prebuncher. In der Si|mu|la|ti|on las|sen sich die "
                   "Be|we|gung der Teil|chen|pa|ke|te und die Aus|wir|kun|gen schlecht "
                   "ab|ge|stimm|ter Pa|ra|me|ter be|ob|ach|ten."),
    QStringLiteral("In dem kur|zen Be|schleu|ni|ger er|rei|chen die Protonen nur we|ni|ge "
                   "Pro|zent der Lichtgeschwindigkeit. Ef|fek|te der Relativitätstheorie "
                   "wer|den in der Si|mu|la|ti|on des|halb nicht be|rück|sich|tigt."),
};

// The formulas in a serif face a little larger than the body text, whose x-height it then
// matches; indices one size smaller.
std::map<QString, Box> Formulas() {
    using namespace typeset;
    const QFont upright = Face(SerifFamily, 19);
    const QFont italic = Face(SerifFamily, 19, false, true);
    const QFont index = Face(SerifFamily, 13);
    const QFont indexItalic = Face(SerifFamily, 13, false, true);
    // Drop is passed to every Subscript and Axis to every Fraction, so all indices and fraction
    // bars on the page share the same offsets.
    constexpr int Drop = 4, Axis = 5;

    auto var = [&](const QString& s) { return Text(s, italic); };
    auto num = [&](const QString& s) { return Text(s, upright); };
    // Pads an operator with equal space on both sides: 5 around "=" and 3 around the centred dot.
    auto op = [&](const QString& s, double room) {
        return Row({Space(room), num(s), Space(room)});
    };
    const Box equals = op(QStringLiteral("="), 5);
    const Box times = op(QStringLiteral("\u00b7"), 3);
    // A letter index such as k is set in italic and a digit or the p of m_p upright, both in the
    // 13-pixel index size.
    auto indexed = [&](const QString& base, const QString& sub, bool variableIndex) {
        return Subscript(var(base), Text(sub, variableIndex ? indexItalic : index), Drop);
    };
    const Box vk = indexed(QStringLiteral("v"), QStringLiteral("k"), true);
    const Box v1 = indexed(QStringLiteral("v"), QStringLiteral("1"), false);
    const Box Lk = indexed(QStringLiteral("L"), QStringLiteral("k"), true);
    const Box L1 = indexed(QStringLiteral("L"), QStringLiteral("1"), false);
    // Built once and reused in both the v_k_root and L_k_root formulas.
    const Box rootK = Root(var(QStringLiteral("k")));

    std::map<QString, Box> f;
    f[QStringLiteral("k")] = var(QStringLiteral("k"));
    f[QStringLiteral("T")] = var(QStringLiteral("T"));
    f[QStringLiteral("f")] = var(QStringLiteral("f"));
    // The charge-over-mass fraction is built once here and then nested inside the v_k root.
    const Box chargeOverMass = Fraction(
        var(QStringLiteral("e")), indexed(QStringLiteral("m"), QStringLiteral("p"), false), Axis);
    // The root covers the whole product k · 2 · e/m_p · (an italic variable), with the narrower
    // dot spacing between the factors.
    f[QStringLiteral("v_k")] =
        Row({vk, equals,
             Root(Row({var(QStringLiteral("k")), times, num(QStringLiteral("2")), times,
                       chargeOverMass, times, var(QStringLiteral("\u00db"))}))});
    f[QStringLiteral("v_k_root")] = Row({vk, equals, rootK, times, v1});
    f[QStringLiteral("L_k_period")] =
        Row({Lk, equals, Fraction(var(QStringLiteral("T")), num(QStringLiteral("2")), Axis), times,
             vk});
    f[QStringLiteral("L_k_frequency")] =
        Row({Lk, equals,
             Fraction(vk, Row({num(QStringLiteral("2")), times, var(QStringLiteral("f"))}), Axis)});
    f[QStringLiteral("L_k_root")] = Row({Lk, equals, rootK, times, L1});
    // The value and its unit "m" form one upright text with the German decimal comma, so no space
    // is set between them.
    f[QStringLiteral("L_1")] = Row({L1, equals, num(QStringLiteral("0,109424m"))});
    return f;
}

// Sets text from column 26 to 810 with a 23-row pitch. DrawInfoPage and InfoPageLines both call
// this, so the drawn page and the listed lines break at the same points.
typeset::ParagraphStyle BodyStyle() {
    typeset::ParagraphStyle style;
    style.font = Face(SansFamily, 18);
    style.left = 26;
    style.right = 810;
    style.pitch = 23;
    style.ascent = 17;
    style.clearance = 3;
    return style;
}

// The lookup returns pointers into the formulas map, so the map must outlive the words. Both
// callers keep it as a local that lives through their whole loop.
std::vector<typeset::Word> ParagraphWords(const QString& paragraph,
                                          const std::map<QString, Box>& formulas) {
    return typeset::Words(paragraph, [&](const QString& name) { return &formulas.at(name); });
}

// A one-pixel grey row over the same columns, 26 to 810, as the body text.
void Rule(QPainter& p, int row) {
    p.fillRect(QRect(QPoint(26, row), QPoint(810, row)), QColor(157, 155, 156));
}

} // namespace

QImage DrawInfoPage() {
    // The image is 837 by 850, and the heading is centred on the full 837-pixel width.
    QImage image(837, 850, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);

    // Heading: centred on the page, cap tops on row 19, baseline under row 34.
    const QFont heading = Face(SansFamily, 22, true);
    const QString title = QStringLiteral("Velantor");
    p.setFont(heading);
    // The x position is (837 − title advance) / 2, measured with the bold heading font itself.
    p.drawText(QPointF((837 - QFontMetricsF(heading).horizontalAdvance(title)) / 2, 35.0), title);
    Rule(p, 55);

    // The formulas are built once and shared by all three paragraphs.
    const std::map<QString, Box> formulas = Formulas();
    const typeset::ParagraphStyle style = BodyStyle();
    // Plain lines every 23 rows, the ascenders of the first on row 66.
    int top = 62;
    // Each paragraph starts one pitch (23 rows) below the value SetParagraph returns for the one
    // before it.
    for (const QString& paragraph : Paragraphs)
        top =
            typeset::SetParagraph(p, ParagraphWords(paragraph, formulas), style, top) + style.pitch;
    // The closing rule sits at a fixed row 803 that does not depend on where the last paragraph
    // ended.
    Rule(p, 803);
    p.end();
    return image;
}

// Breaks the same words with the same style the picture uses and returns each line's shown text,
// one entry per line across all three paragraphs in order.
QStringList InfoPageLines() {
    const std::map<QString, Box> formulas = Formulas();
    QStringList lines;
    for (const QString& paragraph : Paragraphs)
        for (const typeset::Line& line :
             typeset::BreakLines(ParagraphWords(paragraph, formulas), BodyStyle()))
            lines.push_back(typeset::ShownText(line));
    return lines;
}

} // namespace velantor::pictures
