// Numbers in the fields follow the user's locale, never the C library's.
#include "form_fixture.h"

#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace velantor::test {
namespace {

// Registered to run under a German locale, which the C library here need not have installed.
TEST_F(FormTest, GermanLocaleWritesDecimalCommas) {
    ASSERT_EQ(QLocale::system().decimalPoint(), ",") << "run with LC_ALL=de_DE.UTF-8";
    EXPECT_EQ(Text(form->Edit3), "20,00");
    EXPECT_EQ(Text(form->Edit2), "100");
    QTest::keyClick(form->ScrollBar3, Qt::Key_Home);
    EXPECT_EQ(Text(form->Edit3), "5,00");

    EnterSimulation();
    Fastest();
    Click(form->Button5);
    const std::string speed = Text(form->Edit1);
    const std::string time = Text(form->Edit4);
    EXPECT_NE(speed.find(','), std::string::npos) << speed;
    EXPECT_EQ(speed.find('.'), std::string::npos) << speed;
    EXPECT_NE(time.find(','), std::string::npos) << time;
}

} // namespace
} // namespace velantor::test
