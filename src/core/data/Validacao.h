#pragma once
// Check digits of barcodes, tax ids and the access keys of electronic fiscal
// documents.
#include <QString>

// The GS1 check digit of the digits given (weights 3 and 1 alternating from
// the last one, which weighs 3); -1 when the text is empty or not all digits.
int DigitoGTIN(const QString& digitos);
// True for 8, 12, 13 or 14 digits whose last one is the check digit of the others.
bool ValidaGTIN(const QString& AGTIN);

// The EAN-13 check digit of the first 12 characters of the text; -1 when they
// are not 12 digits.
int DigitoEAN13(const QString& texto);
// Codes the shop makes for itself are EAN-13 codes of the GS1 range kept for
// use inside one company ("04"), so they never stand for a product sold
// elsewhere and are never taken for one: "040" (products) or "041" (grid rows),
// the code with 9 digits, the check digit.
QString GerarCodigoBarrasInterno(qint64 codigoProduto);
QString GerarCodigoBarrasGrade(qint64 codigoGrade);
// A code of a GS1 restricted-circulation range (scale labels and in-store
// codes: EAN-13 beginning with "2", "02" or "04"; its GTIN-14 form with a
// leading zero): it exists only inside the shop and is never a GTIN.
bool CodigoDeCirculacaoRestrita(const QString& codigo);

// A personal tax id: exactly 11 digits, not all equal, with both check digits.
bool CpfValido(const QString& cpf);
// A company tax id, trimmed and upper-cased: 14 characters, not fourteen equal
// digits, the first 12 digits or letters A to Z (the alphanumeric id), the last
// two digits, and both check digits right (each character weighs its code
// minus 48, so 'A' is 17).
bool CnpjValido(const QString& cnpj);
// A typed document without blanks, parentheses, commas, hyphens, points and
// slashes: an 11-character CPF or a 14-character CNPJ with valid check digits.
bool DocumentoValido(const QString& documento);

// Cleans a typed access key: lower-case letters upper-cased, digits kept, a
// letter kept only where it lands on positions 7 to 18 (the letters the
// issuer's alphanumeric tax id may have), anything else dropped.
QString SoCaracteresDaChave(const QString& texto);

// The fields of a 44-character access key, by position (1-based in the comments).
struct TPartesDaChave {
    QString cUF;      // 1-2   state of the issuer
    QString AAMM;     // 3-6   year and month of issue
    QString CNPJ;     // 7-20  issuer's tax id
    QString Modelo;   // 21-22
    QString Serie;    // 23-25
    QString Numero;   // 26-34
    QString tpEmis;   // 35
    QString cNF;      // 36-43
    QString cDV;      // 44
};
// The parts of a key already cleaned; false (and empty parts) unless it has 44 characters.
bool PartesDaChave(const QString& chave, TPartesDaChave& partes);
// The check digit of the first 43 characters (modulus 11, weights 2 to 9 from
// the right; each character weighs its code minus 48); -1 for another length.
int DigitoDaChave(const QString& chave43);
// 44 characters whose last is the check digit of the others.
bool ChaveDeAcessoValida(const QString& chave);
