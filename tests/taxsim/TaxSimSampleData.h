#pragma once

#include <QByteArray>

namespace taxsimtest {

// A taxsim data file: a Beijing ticket, a Zhejiang account (only the hash of "Zj-2026-pass") and
// a company with an old id to re-key.
inline const QByteArray SAMPLE_DATA =
    QByteArrayLiteral("[company 91110108MA01C6QX2H]\n"
                      "name = 北京星河数据科技有限公司\n"
                      "djxh = 10111100000000000001\n"
                      "[ticket BJ-TICKET-0001]\n"
                      "nsrsbh = 91110108MA01C6QX2H\n"
                      "[company 91330106MA2H0LQX3B]\n"
                      "name = 杭州西湖软件有限公司\n"
                      "djxh = 10133010000000000002\n"
                      "[account 张三]\n"
                      "password-hash = "
                      "$argon2id$v=19$m=65536,t=2,p=1$1NDPDh/"
                      "6V3lDyNsPVR69VQ$RGXIjGyuuMmiYCBmc59FKsWjC1tRXozywirZnRYNciw\n" // Zj-2026-pass
                      "nsrsbh = 91330106MA2H0LQX3B\n"
                      "[company 91110105MA00B7N85B]\n"
                      "name = 北京朝阳商贸有限公司\n"
                      "djxh = 10111050000000000003\n"
                      "old = 110105600123456\n");

} // namespace taxsimtest
