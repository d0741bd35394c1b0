// The animation's page. A single run spaces its frames itself (about ten seconds of animation);
// the bunch stream never ends by itself, so it takes a number of steps and a frame spacing.
#include "animation_page.h"

#include "reader_support.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

namespace velantor::material_window {

// Builds the form top to bottom: the run choice, the shared setting fields, then the fields for
// steps, frame spacing and frame delay. Steps and frame spacing only matter to the bunch stream,
// so the runChanged lambda turns them on and off as the run choice changes.
TAnimationPage::TAnimationPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    RunBox = new QComboBox;
    RunBox->setObjectName("animationRun");
    RunBox->addItems({tr("einzelnes Teilchen"), tr("Teilchenpakete")});
    RunBox->setAccessibleName(tr("Lauf"));
    RunBox->setAccessibleDescription(
        tr("ein einzelnes Teilchen oder ein fortlaufender Strom von Teilchenpaketen"));
    form->addRow(tr("&Lauf:"), RunBox);
    LabelWithEntry(form, RunBox);
    Fields = AddSettingFields(this, form, "animation", TFieldSet::All);

    StepsBox = new QSpinBox;
    StepsBox->setObjectName("animationSteps");
    // With the default of 20000 steps and a frame every 200 steps, the stream gives 20000 / 200 =
    // 100 frames.
    StepsBox->setRange(1, 10'000'000);
    StepsBox->setSingleStep(1000);
    StepsBox->setValue(20000);
    StepsBox->setAccessibleName(tr("Schritte"));
    StepsBox->setAccessibleDescription(tr("so viele Zeitschritte läuft der Strom der Pakete"));
    form->addRow(tr("Sc&hritte:"), StepsBox);

    EveryBox = new QSpinBox;
    EveryBox->setObjectName("animationEvery");
    EveryBox->setRange(1, 10'000'000);
    EveryBox->setSingleStep(10);
    EveryBox->setValue(200);
    EveryBox->setPrefix(tr("alle "));
    EveryBox->setSuffix(tr(" Schritte"));
    EveryBox->setAccessibleName(tr("ein Bild alle"));
    EveryBox->setAccessibleDescription(tr("Schritte von einem Bild der Animation zum nächsten"));
    form->addRow(tr("B&ild:"), EveryBox);

    DelayBox = new QDoubleSpinBox;
    DelayBox->setObjectName("animationDelay");
    DelayBox->setDecimals(2);
    // Arguments sends the delay in hundredths of a second, so 0.04 s becomes 4 and the upper bound
    // of 655.35 s becomes 65535.
    DelayBox->setRange(0.01, 655.35);
    DelayBox->setSingleStep(0.01);
    DelayBox->setValue(0.04);
    DelayBox->setSuffix(tr(" s"));
    DelayBox->setAccessibleName(tr("Bildabstand"));
    DelayBox->setAccessibleDescription(tr("Zeit von einem Bild der Animation zum nächsten"));
    form->addRow(tr("Bild&abstand:"), DelayBox);

    // Emits Changed as well, because switching the run changes the arguments and the default file
    // name even when no other field moves.
    const auto runChanged = [this] {
        StepsBox->setEnabled(Bunches());
        EveryBox->setEnabled(Bunches());
        emit Changed();
    };
    connect(RunBox, &QComboBox::currentIndexChanged, this, runChanged);
    connect(StepsBox, &QSpinBox::valueChanged, this, &TMaterialPage::Changed);
    connect(EveryBox, &QSpinBox::valueChanged, this, &TMaterialPage::Changed);
    connect(DelayBox, &QDoubleSpinBox::valueChanged, this, &TMaterialPage::Changed);
    // Called once by hand so that the enabled state fits the first entry, a single particle,
    // before any index change happens.
    runChanged();
}

bool TAnimationPage::Bunches() const {
    // Index 1 is the second entry added to RunBox, "Teilchenpakete".
    return RunBox->currentIndex() == 1;
}

QString TAnimationPage::Title() const {
    return tr("Animation");
}

// With the defaults and bunches chosen, this gives "bunch --steps 20000 --every 200", then the
// setting arguments, then "--gif out --delay 4". A single run leaves out steps and every.
QStringList TAnimationPage::Arguments(const QString& output) const {
    QStringList arguments{Bunches() ? "bunch" : "single"};
    if (Bunches())
        arguments << "--steps" << QString::number(StepsBox->value()) << "--every"
                  << QString::number(EveryBox->value());
    return arguments + SettingArguments(Fields) +
           QStringList{"--gif", output, "--delay",
                       QString::number(qRound(DelayBox->value() * 100))};
}

// For one proton this gives "animation-teilchen-protonen.gif".
QString TAnimationPage::DefaultFileName() const {
    return QStringLiteral("animation-%1-%2.gif")
        .arg(Bunches() ? "teilchenpakete" : "teilchen", SpeciesFileWord(Fields));
}

QStringList TAnimationPage::SaveFilters() const {
    return {tr("GIF-Animation (*.gif)")};
}

QString TAnimationPage::ResultDescription() const {
    return tr("Animation, %1: die Röhren mit den Teilchen über der Spannungskurve; %2")
        .arg(RunBox->currentText(), SettingSummary(Fields));
}

} // namespace velantor::material_window
