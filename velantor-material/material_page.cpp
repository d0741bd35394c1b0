// The page's form is made from its records: a choice is a combo box, a number a number field, the
// preset a button. Every change goes through the shared rules, which may set other values (a
// scanned setting's range) and turn fields off; a field's unit and range follow them too.
#include "material_page.h"

#include "material_pages/table_summary.h"
#include "number_field.h"
#include "reader_support.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QThread>

namespace velantor::material_window {

namespace mp = material_pages;

namespace {

// Converts the shared rules' std::string texts for the widgets.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

char DecimalSeparator() {
    // Only the first character of the locale's decimal point is kept, as Latin-1, because the
    // shared texts take a single char.
    return QLocale().decimalPoint().at(0).toLatin1();
}

TMaterialPage::TMaterialPage(mp::TPageKind kind, QWidget* parent)
    : QWidget(parent), Page(mp::PageOf(kind)) {
    auto* form = new QFormLayout(this);
    for (const mp::TField& field : Page.Fields) {
        const QString name = Q(field.Name);
        if (field.Kind == mp::TFieldKind::Choice) {
            auto* box = new QComboBox;
            box->setObjectName(name);
            for (const std::string& entry : field.Entries)
                box->addItem(Q(entry));
            // The record's start value is used as the combo box's index.
            box->setCurrentIndex(static_cast<int>(field.Start));
            box->setAccessibleName(Q(field.Accessible));
            box->setAccessibleDescription(Q(field.Description));
            form->addRow(Q(field.Label), box);
            LabelWithEntry(form, box);
            connect(box, &QComboBox::currentIndexChanged, this,
                    [this, name = field.Name] { FieldChanged(name); });
            Fields.push_back(box);
        } else if (field.Kind == mp::TFieldKind::Number) {
            const mp::TUnit& unit = field.Unit;
            // The record's unit gives the starting range and decimals; ShowStates may replace them
            // according to the current values.
            auto* box = new TNumberField(name, unit.Low, unit.High, unit.Decimals);
            box->setSingleStep(unit.Step);
            box->setPrefix(Q(unit.Prefix));
            box->setSuffix(Q(unit.Suffix));
            box->setSpecialValueText(Q(field.SpecialText));
            box->setValue(field.Start);
            box->setAccessibleName(Q(field.Accessible));
            box->setAccessibleDescription(Q(field.Description));
            form->addRow(Q(field.Label), box);
            // A reader says the label and then the name unless they agree: so they agree.
            if (field.LabelNamedAsField)
                form->labelForField(box)->setAccessibleName(Q(field.Accessible));
            connect(box, &QDoubleSpinBox::valueChanged, this,
                    [this, name = field.Name] { FieldChanged(name); });
            Fields.push_back(box);
        } else {
            // A button gives no value to Values. Its click still goes through FieldChanged with
            // its name, so the rules can change the other values.
            auto* button = new QPushButton(Q(field.Label));
            button->setObjectName(name);
            button->setAutoDefault(true);
            button->setAccessibleName(Q(field.Accessible));
            button->setAccessibleDescription(Q(field.Description));
            form->addRow(QString(), button);
            connect(button, &QPushButton::clicked, this,
                    [this, name = field.Name] { FieldChanged(name); });
            Fields.push_back(button);
        }
    }
    // Called once so the enabled states and units match the start values before the first change.
    ShowStates();
}

mp::TValues TMaterialPage::Values() const {
    mp::TValues values;
    for (size_t i = 0; i < Fields.size(); ++i) {
        const std::string& name = Page.Fields[i].Name;
        // A combo box contributes its current index and a number field its value. A button adds no
        // entry to the map.
        if (const auto* box = qobject_cast<const QComboBox*>(Fields[i]))
            values[name] = box->currentIndex();
        else if (const auto* number = qobject_cast<const TNumberField*>(Fields[i]))
            values[name] = number->value();
    }
    return values;
}

void TMaterialPage::FieldChanged(const std::string& name) {
    const mp::TValues before = Values();
    mp::TValues values = before;
    // Change may rewrite any value in the copy; before is kept to find which ones it changed.
    mp::Change(Page, name, values);
    // The units first: a value set in new decimals keeps them.
    ShowStates();
    if (values != before) {
        for (size_t i = 0; i < Fields.size(); ++i)
            if (auto* number = qobject_cast<TNumberField*>(Fields[i]);
                number && values[Page.Fields[i].Name] != before.at(Page.Fields[i].Name)) {
                const QSignalBlocker quiet(number);
                number->setValue(values[Page.Fields[i].Name]);
            }
        // Run a second time because a field's range can depend on the values just written.
        ShowStates(); // "bis" follows "von"
    }
    // Emitted on every change, including one where the rules changed no value.
    emit Changed();
}

// Only what differs is set: a spin box given its decimals again rewrites the text being typed.
void TMaterialPage::ShowStates() {
    // The states come in the same order as Fields, one for each field.
    const std::vector<mp::TFieldState> states = mp::FieldStates(Page, Values());
    for (size_t i = 0; i < Fields.size(); ++i) {
        Fields[i]->setEnabled(states[i].Enabled);
        auto* number = qobject_cast<TNumberField*>(Fields[i]);
        if (!number)
            continue;
        const mp::TUnit& unit = states[i].Unit;
        // Signals are blocked because setting decimals or allowed bounds can change the value,
        // which would otherwise call FieldChanged.
        const QSignalBlocker quiet(number);
        if (number->decimals() != unit.Decimals)
            number->setDecimals(unit.Decimals);
        if (number->suffix() != Q(unit.Suffix))
            number->setSuffix(Q(unit.Suffix));
        if (number->singleStep() != unit.Step)
            number->setSingleStep(unit.Step);
        if (number->Lowest() != unit.Low || number->Highest() != unit.High)
            number->SetAllowed(unit.Low, unit.High);
    }
}

QString TMaterialPage::Title() const {
    return Q(Page.Title);
}

QStringList TMaterialPage::Arguments(const QString& output) const {
    QStringList arguments;
    for (const std::string& argument : mp::Arguments(Page, Values(), output.toStdString()))
        arguments << Q(argument);
    return arguments;
}

QString TMaterialPage::DefaultFileName() const {
    return Q(mp::DefaultFileName(Page, Values()));
}

QStringList TMaterialPage::SaveFilters() const {
    QStringList filters;
    for (const std::string& filter : Page.Filters)
        filters << Q(filter);
    return filters;
}

double TMaterialPage::Seconds() const {
    // Passes this computer's thread count so the estimate fits the number of runs that can go at
    // once.
    return mp::Seconds(Page, Values(), QThread::idealThreadCount());
}

QString TMaterialPage::Notice() const {
    // Numbers in the notice are written with the locale's decimal separator.
    return Q(mp::Notice(Page, Values(), DecimalSeparator()));
}

QString TMaterialPage::WrongValue() const {
    return Q(mp::WrongValue(Page, Values(), DecimalSeparator()));
}

QString TMaterialPage::TableSummary(const QString& table) const {
    return Q(mp::TableSummary(Page, Values(), table.toStdString()));
}

QString TMaterialPage::MadeDescription(const QString& table) const {
    return Q(mp::MadeDescription(Page, Values(), table.toStdString(), DecimalSeparator()));
}

} // namespace velantor::material_window
