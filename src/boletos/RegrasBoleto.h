#pragma once
// The per-bank rules every boleto operation shares: who numbers and draws the
// slip, who registers only online, how a write-off is asked.
#include <QString>

namespace regras_boleto {

// "C6 Bank", "Banco Inter", "BTG Pactual", "Cora", "Asaas" or "banco".
QString NomeDoBanco(const QString& tipoCobranca);
bool EhBanco(const QString& tipoCobranca, const char* tipo);
// "V2": the version upper-cased is "V2" or the text is the number 2.
bool VersaoV2(const QString& versao);

bool BoletoSoPorPdfDoBanco(const QString& tipo);
bool BancoSoRegistraPelaApi(const QString& tipo);
bool BancoNumeraOBoleto(const QString& tipo, bool online, const QString& versao, const QString& carteira);
bool BoletoImpressoPeloPdfDoBanco(const QString& tipo, bool online, const QString& versao, const QString& carteira);
bool BaixaPeloIdDaCobranca(const QString& tipo, bool pix);

enum class TAmbienteBanco { Producao, Homologacao, Sandbox };
TAmbienteBanco AmbienteDoBanco(const QString& tipo, bool homologacao);
bool CredenciaisInformadas(const QString& tipo, const QString& clientId, const QString& keyUser, const QString& arqCrt,
                           const QString& arqPfx);
QString MensagemFaltamCredenciais(const QString& tipo);
// A type the engine knows by name but that has no bank behind it (or that
// it does not know at all).
bool BancoSemImplementacao(const QString& tipo);

// A title with a live boleto at the bank: 'R' or 'P' (trimmed, any case).
bool BoletoVivoNoBanco(const QString& registroStatus);

}  // namespace regras_boleto
