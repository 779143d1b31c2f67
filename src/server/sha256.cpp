/*
 * Hashes the bytes in one OpenSSL call and spells the digest out in hex; a failed hash throws, so
 * no partial name gets out.
 */
#include "sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace quellix::scores {

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits go first and zeros are kept: 0x0a gives "0a".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

}  // namespace quellix::scores
