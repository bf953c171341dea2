/*
 * Checks authenticated encryption and digests against fixed answers in hex, and against keys and
 * nonces drawn at run time. One table feeds both directions: each row is first decrypted, then
 * encrypted again to compare ciphertext and tag. The remaining tests spoil an input and keep two
 * outcomes apart: a tag that does not match gives false, while a wrong key or nonce length throws
 * ECifra.
 */
#include "platform/crypto/Cifra.h"
#include "platform/crypto/Resumo.h"

#include <gtest/gtest.h>

namespace {
// An empty string becomes an empty array, which is how the first vector passes no additional data.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// Known answers of the GCM reference (AES-256 cases 14 and 16).
struct TVetorGcm {
    const char* chave;
    const char* nonce;
    const char* cifrado;
    const char* tag;
    const char* adicionais;
    const char* claro;
};

const TVetorGcm Vetores[] = {
    {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000",
     "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919", "",
     "00000000000000000000000000000000"},
    {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e63"
     "93ba7a0abcc9f662",
     "76fc6ece0f4e1768cddf8853bb2d551b", "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5"
     "aa0de657ba637b39"},
};
}

TEST(Cripto, DecifraOsVetoresDeReferencia) {
    for (const auto& v : Vetores) {
        QByteArray claro;
        ASSERT_TRUE(DecifrarAesGcm(H(v.chave), H(v.nonce), H(v.cifrado), H(v.tag), H(v.adicionais), claro));
        // toHex() writes lowercase digits, so the table must be lowercase too.
        EXPECT_EQ(claro.toHex(), QByteArray(v.claro));
    }
}

TEST(Cripto, CifraOsVetoresDeReferenciaEVoltaAoClaro) {
    for (const auto& v : Vetores) {
        QByteArray tag;
        // Here the tag is an output and comes last; DecifrarAesGcm takes it as an input, ahead of
        // the additional data.
        const QByteArray cifrado = CifrarAesGcm(H(v.chave), H(v.nonce), H(v.claro), H(v.adicionais), tag);
        EXPECT_EQ(cifrado.toHex(), QByteArray(v.cifrado));
        EXPECT_EQ(tag.toHex(), QByteArray(v.tag));
    }
    QByteArray tag, claro;
    const QByteArray chave = BytesAleatorios(32), nonce = BytesAleatorios(12);
    EXPECT_NE(chave, BytesAleatorios(32));
    // With no plaintext the ciphertext is empty, yet the tag still covers the label: the same call
    // with "outro" must fail.
    const QByteArray vazio = CifrarAesGcm(chave, nonce, {}, "rotulo", tag);
    EXPECT_TRUE(vazio.isEmpty());
    ASSERT_TRUE(DecifrarAesGcm(chave, nonce, vazio, tag, "rotulo", claro));
    EXPECT_FALSE(DecifrarAesGcm(chave, nonce, vazio, tag, "outro", claro));
    // 16 bytes is a valid AES-128 key size, but only 32 is accepted here.
    EXPECT_THROW(CifrarAesGcm(chave.left(16), nonce, "x", {}, tag), ECifra);
}

TEST(Cripto, TagQueNaoConfereOuDeTamanhoErradoDaFalsoSemTexto) {
    const auto& v = Vetores[1];
    QByteArray tag = H(v.tag);
    // Flips the lowest bit of the first byte, 0x76 to 0x77: a single bit is enough to refuse.
    tag[0] = char(tag[0] ^ 1);
    QByteArray adicionais = H(v.adicionais);
    // Filled beforehand, so that finding it empty proves the failed call cleared it.
    QByteArray claro("resto");
    EXPECT_FALSE(DecifrarAesGcm(H(v.chave), H(v.nonce), H(v.cifrado), tag, adicionais, claro));
    EXPECT_TRUE(claro.isEmpty());
    adicionais[0] = char(adicionais[0] ^ 1);
    EXPECT_FALSE(DecifrarAesGcm(H(v.chave), H(v.nonce), H(v.cifrado), H(v.tag), adicionais, claro));
    // A tag of 15 bytes is refused with false, not with an exception as a short key is.
    EXPECT_FALSE(DecifrarAesGcm(H(v.chave), H(v.nonce), H(v.cifrado), H(v.tag).left(15), H(v.adicionais), claro));
}

TEST(Cripto, ChaveOuNonceDeTamanhoErradoLevantaECifra) {
    QByteArray claro;
    try {
        // Only the key is out of size, so the message can blame nothing else.
        DecifrarAesGcm(QByteArray(31, 'k'), QByteArray(12, 'n'), "x", QByteArray(16, 't'), {}, claro);
        FAIL();
    } catch (const ECifra& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A chave da cifra tem de ter 32 bytes."));
        EXPECT_EQ(e.Classe(), QStringLiteral("ECifra"));
    }
    try {
        DecifrarAesGcm(QByteArray(32, 'k'), QByteArray(11, 'n'), "x", QByteArray(16, 't'), {}, claro);
        FAIL();
    } catch (const ECifra& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O nonce da cifra tem de ter 12 bytes."));
    }
}

TEST(Cripto, ResumosConferemComOsValoresPublicados) {
    EXPECT_EQ(Sha256("abc").toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Md5("abc").toHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HmacSha256("Jefe", "what do ya want for nothing?").toHex(),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Sha256({}).toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
