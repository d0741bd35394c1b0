// The runner's decimal separator for each locale name is the one Qt's locale data gives, which
// the window shows numbers with: for every locale Qt knows, as the environment names it.
#include "velantor-cli/decimal_point.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using velantor::cli::DecimalSeparatorOf;

TEST(CliDecimalPoint, IsQtsForEveryLocale) {
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const QString name = locale.name();
        for (const QString& variable : {name, name + ".UTF-8", name + ".UTF-8@euro"})
            EXPECT_EQ(DecimalSeparatorOf(variable.toStdString()),
                      QLocale(name).decimalPoint().toStdString())
                << variable.toStdString();
    }
}

TEST(CliDecimalPoint, TheCLocaleAndUnknownNamesTakeAPoint) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_YY"})
        EXPECT_EQ(DecimalSeparatorOf(name), ".") << name;
    EXPECT_EQ(DecimalSeparatorOf("de_XX.UTF-8"), ","); // the language's own
    EXPECT_EQ(DecimalSeparatorOf("no_NO.UTF-8"), ",");
}

} // namespace
