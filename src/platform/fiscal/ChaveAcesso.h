#pragma once
// The 44-character access key of an NF-e/NFC-e (and of the other documents of
// the same family): cUF(2) AAMM(4) CNPJ/CPF(14) mod(2) serie(3) nNF(9)
// tpEmis(1) cNF(8) cDV(1). The CNPJ part may hold letters (alphanumeric CNPJ);
// the check digit then weighs each character by its code minus 48.
#include "platform/fiscal/NFe.h"

#include <QString>

namespace ChaveAcesso {
// Check digit (modulo 11, weights 2 to 9 from the right) of the first 43 characters.
int Digito(const QString& chave43);
// True for 44 characters of the right kinds whose last digit checks.
bool Valida(const QString& chave);
// True for 44 ASCII digits whose last digit checks: what every key read from
// outside (a file, an answer, a typed text) must be before it is used, and all
// a file name built from a key may carry.
bool Conferida(const QString& chave);
// The file name `chave` + `sufixo` ("...-nfe.xml"): only a key that is
// Conferida names a file, so no name built here leaves its folder. Raises
// Excecao otherwise.
QString NomeDeArquivo(const QString& chave, const QString& sufixo);
// The key from its parts; the CPF of an individual issuer is left-padded with zeros.
QString Montar(const QString& cUF, const QDate& emissao, const QString& documentoEmitente,
               const QString& modelo, int serie, int numero, const QString& tpEmis,
               const QString& codigoNumerico);
// An 8-digit random code that is not the note's own number (the authority
// refuses cNF equal to nNF).
QString CodigoNumerico(int numero);
// Fills cNF (when empty), cDV and infNFe.Id of the note from ide and emit.
// Returns the key.
QString Preencher(TNFe& nfe);
}
