#pragma once
#include <QString>

// Operator passwords are kept as salted hashes (libsodium crypto_pwhash_str,
// Argon2id); the typed password is never stored or shown.
namespace Password {

// A new salted hash of the password.
QString hash(const QString& plain);
// Whether the password matches the stored hash; false for an empty or
// malformed hash. Accepts hashes made with any cost.
bool verify(const QString& storedHash, const QString& plain);

// Makes new hashes with the smallest cost, to keep the test run quick;
// only tests call it.
void useMinimalCostForTests(bool on = true);

} // namespace Password
