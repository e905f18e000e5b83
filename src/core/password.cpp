/*
 * Hashes and checks operator passwords with libsodium's crypto_pwhash_str, initialising the
 * library before either call. A process-wide flag set by useMinimalCostForTests picks the minimum
 * or the interactive cost for new hashes.
 */
#include "core/password.h"

#include <sodium.h>
#include <stdexcept>

namespace {
bool g_minimal = false;

void initSodium()
{
    // A function-local static, so sodium_init runs once; a failure is remembered and every later
    // call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

namespace Password {

QString hash(const QString& plain)
{
    initSodium();
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, p.constData(), size_t(p.size()), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& plain)
{
    initSodium();
    const QByteArray h = storedHash.toLatin1();
    // An empty hash, or one too long for the library's fixed-size hash string, is rejected before
    // the library reads it.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray p = plain.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), size_t(p.size())) == 0;
}

void useMinimalCostForTests(bool on) { g_minimal = on; }

} // namespace Password
