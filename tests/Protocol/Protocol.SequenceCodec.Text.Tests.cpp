#include "Protocol.SequenceCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(SequenceCodecText, LettersAboveFFPassBothWays)
{
    using namespace Protocol::SequenceCodec;
    const QString text = QString::fromUtf8("Zażółć\x1b{ó}\r");
    const QString notation = EncodeSequenceText(text);
    EXPECT_EQ(notation, QString::fromUtf8("Zaż<#$F3>łć<ESC><#$7B><#$F3><#$7D><CR>"));
    EXPECT_EQ(DecodeSequenceText(notation), text);
    // The byte form keeps only the low byte, as device bytes do.
    EXPECT_EQ(DecodeSequence(notation), QByteArray("Za|\xF3\x42\x07\x1b{\xF3}\r"));
    EXPECT_EQ(DecodeSequenceText(QStringLiteral("<ESC><#$1B><#$G1>")), QStringLiteral("\x1b\x1b#$G1>"));
}

} // namespace
