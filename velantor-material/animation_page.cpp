// The animation's page. A single run spaces its frames itself (about ten seconds of animation);
// the bunch stream never ends by itself, so it takes a number of steps and a frame spacing.
#include "animation_page.h"

#include "reader_support.h"

#include <QComboBox>
#include <QFormLayout>

namespace velantor::material_window {

TAnimationPage::TAnimationPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    RunBox = new QComboBox;
    RunBox->setObjectName("animationRun");
    // Index 0 is the single particle and index 1 the bunches; Bunches depends on this order.
    RunBox->addItems({tr("einzelnes Teilchen"), tr("Teilchenpakete")});
    RunBox->setAccessibleName(tr("Lauf"));
    RunBox->setAccessibleDescription(
        tr("ein einzelnes Teilchen oder ein fortlaufender Strom von Teilchenpaketen"));
    form->addRow(tr("L&auf:"), RunBox);
    LabelWithEntry(form, RunBox);
    Fields = AddSettingFields(this, form, "animation", TFieldSet::All);

    // Bunch streams default to 20000 steps, changed in steps of 1000.
    StepsBox = new TNumberField("animationSteps", 1, 10'000'000, 0);
    StepsBox->setSingleStep(1000);
    StepsBox->setValue(20000);
    StepsBox->setAccessibleName(tr("Schritte"));
    StepsBox->setAccessibleDescription(tr("so viele Zeitschritte läuft der Strom der Pakete"));
    form->addRow(tr("Sc&hritte:"), StepsBox);

    EveryBox = new TNumberField("animationEvery", 1, 10'000'000, 0);
    EveryBox->setSingleStep(10);
    EveryBox->setValue(200);
    EveryBox->setPrefix(tr("alle "));
    EveryBox->setSuffix(tr(" Schritte"));
    EveryBox->setAccessibleName(tr("ein Bild alle"));
    EveryBox->setAccessibleDescription(tr("Schritte von einem Bild der Animation zum nächsten"));
    form->addRow(tr("B&ild:"), EveryBox);

    SeedBox = AddSeedField(this, form, "animationSeed");

    // Arguments turns the seconds into hundredths, so this range maps to 1 to 65535 in the --delay
    // option.
    DelayBox = new TNumberField("animationDelay", 0.01, 655.35, 2);
    DelayBox->setValue(0.04);
    DelayBox->setSuffix(tr(" s"));
    DelayBox->setAccessibleName(tr("Bildabstand"));
    DelayBox->setAccessibleDescription(tr("Zeit von einem Bild der Animation zum nächsten"));
    form->addRow(tr("&Bildabstand:"), DelayBox);

    // Steps, frame spacing and seed matter only for bunches; the lambda turns them on and off and
    // tells the window the command has changed.
    const auto runChanged = [this] {
        StepsBox->setEnabled(Bunches());
        EveryBox->setEnabled(Bunches());
        SeedBox->setEnabled(Bunches());
        emit Changed();
    };
    connect(RunBox, &QComboBox::currentIndexChanged, this, runChanged);
    connect(StepsBox, &QDoubleSpinBox::valueChanged, this, &TMaterialPage::Changed);
    connect(EveryBox, &QDoubleSpinBox::valueChanged, this, &TMaterialPage::Changed);
    connect(DelayBox, &QDoubleSpinBox::valueChanged, this, &TMaterialPage::Changed);
    // Called once after all fields exist, so the first state, a single run with those fields
    // turned off, is set before the page is shown.
    runChanged();
}

bool TAnimationPage::Bunches() const {
    return RunBox->currentIndex() == 1;
}

QString TAnimationPage::Title() const {
    return tr("Animation");
}

QStringList TAnimationPage::Arguments(const QString& output) const {
    // A single run gets only "single", the settings, the GIF file and the delay; only bunches get
    // steps, frame spacing and seed.
    QStringList arguments{Bunches() ? "bunch" : "single"};
    if (Bunches())
        arguments << "--steps" << QString::number(StepsBox->Whole()) << "--every"
                  << QString::number(EveryBox->Whole()) << "--seed"
                  << QString::number(SeedBox->Whole());
    return arguments + SettingArguments(Fields) +
           QStringList{"--gif", output, "--delay",
                       QString::number(qRound(DelayBox->value() * 100))};
}

QString TAnimationPage::DefaultFileName() const {
    // For example "animation-teilchenpakete-" followed by the species word and ".gif".
    return QStringLiteral("animation-%1-%2.gif")
        .arg(Bunches() ? "teilchenpakete" : "teilchen", SpeciesFileWord(Fields));
}

QStringList TAnimationPage::SaveFilters() const {
    return {tr("GIF-Animation (*.gif)")};
}

double TAnimationPage::Seconds() const {
    // Drawing and encoding a frame costs about as much as three hundred steps.
    return Bunches()
               ? BunchSeconds(StepsBox->Whole() +
                              300 * (StepsBox->Whole() / std::max<qint64>(1, EveryBox->Whole())))
               : 0;
}

QString TAnimationPage::ResultDescription() const {
    return tr("Animation, %1: die Röhren mit den Teilchen über der Spannungskurve; %2")
        .arg(RunBox->currentText(), SettingSummary(Fields));
}

} // namespace velantor::material_window
