#pragma once
// The per-bank rules every boleto operation shares: who numbers and draws the
// slip, who registers only online, how a write-off is asked.
#include "platform/fiscal/boleto/ApiBanco.h"
#include "platform/fiscal/boleto/BancosBoleto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace regras_boleto {

// "C6 Bank", "Banco Inter", "BTG Pactual", "Cora", "Asaas" or "banco".
QString NomeDoBanco(const QString& tipoCobranca);
// A bank whose web interface this system does not speak, chosen for online
// registration: the refusal at the configuration and at the issue (nothing
// is sent to it).
QString MensagemSemApiNoSistema(const QString& tipoCobranca);
bool EhBanco(const QString& tipoCobranca, const char* tipo);
// "V2": the version upper-cased is "V2" or the text is the number 2.
bool VersaoV2(const QString& versao);

// The charging type as the charging window lists it: bank number and name,
// how the bank registers ([API], [CNAB+API], [CNAB]) and the type's name.
QString ItemDoTipoDeCobranca(const boleto::TTipoCobranca& tipo);

// The line under "Versão API" in the charging window: before any type is
// chosen, and for the chosen type (its suggested version and automatic scope).
QString DicaDaVersaoApiInicial();
QString DicaDaVersaoApi(const QString& tipoCobranca);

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

// The values a live reply of the bank gives (all trimmed).
QString NossoNumeroDaResposta(const boleto::TRespostaApi& r);
QString LinhaDigitavelDaResposta(const QString& tipo, const boleto::TRespostaApi& r);
QString CodigoDeBarrasDaResposta(const boleto::TRespostaApi& r);
QString LinkDoPdfDaResposta(const boleto::TRespostaApi& r);
QString IdDaCobrancaDaResposta(const QString& tipo, const QString& versao, const boleto::TRespostaApi& r);
// The same from a kept reply (BOLETO_GERENCIADOR.RETORNO_WEB_SERVICE); empty
// for a text that is not JSON or a bank without that member.
QString IdDaCobrancaNoJson(const QString& tipo, const QString& versao, const QString& json);
QString LinkDoPdfNoJson(const QString& tipo, const QString& json);
QString PixCopiaEColaNoJson(const QString& tipo, const QString& versao, const QString& json);

// The identifier a write-off names, made ready for the bank: false when a
// bank that writes off by it has none; BTG Pactual's gets its leading "/".
bool AplicarIdDaCobranca(const QString& tipo, bool pix, QString& id);
QString MensagemSemIdDaCobranca(const QString& tipo, const QString& qual);

// The bank's words about one reply: return code and message, then each
// rejection's code, message and occurrence on a line of its own.
QString TextoDaResposta(const boleto::TRespostaApi& r);
// A whole batch checked; false with the descriptions of every reply not
// confirmed. `documentos` names the slips in order.
bool ConferirRespostas(const QList<boleto::TRespostaApi>& respostas, const QStringList& documentos, QString& oMsg);
QString MensagemRegistroNaoConfirmado(const QString& descricoes);
// The registration answer file's text ("RetornoRegistro.txt"): per reply,
// key=value lines ending in CR LF, for the slips `titulos` sent in order.
QString TextoRetornoRegistro(const QList<boleto::TRespostaApi>& respostas, const QList<boleto::TTituloApi>& titulos);

// The position of a printed layout's name ("lPadrao" 0 … "lCarneA5" 10), -1
// when it is none of them; 6 ("lFaturaDetal") is the detailed invoice.
int PosicaoDoLayout(const QString& nome);
constexpr int kLayoutFaturaDetalhada = 6;
// The detailed invoice's two lines for an invoice parcel's slip.
QStringList DetalhesDaFatura(const QString& documento, const QDate& vencimento, const Decimal& valor);

// The lines a slip prints of what is charged when paid late (none for 0).
QStringList InstrucoesDeAtraso(const Decimal& percMulta, const Decimal& jurosMes, int diasProtesto);

// A bank instruction code as the slip and the files carry it: exactly two
// characters, the text trimmed and cut to its first two, or filled with 0 on
// the right (nothing gives 00, a single 5 gives 50).
QString CodigoDeInstrucao(const QString& texto);

// Checking the slip this system draws against the boleto the bank registered.
// Only C6 Bank and Banco Inter compare bar codes: only there the slip drawn
// from the configuration can differ from the registered one.
bool ComparaCodigoDeBarras(const QString& tipo);
// The 44-digit bar code of a digitable line (44 digits are one already);
// empty for any other length.
QString LinhaParaCodigoDeBarras(const QString& linha);
// The parts in which the bank's and the system's 44-digit codes differ, each
// as "a agência (no banco 1234, na configuração 4321)", joined by "; ".
QString DiferencasDoCodigoDeBarras(const QString& tipo, const QString& doBanco, const QString& doSistema);
// What the operator is told when a registered boleto was not `acao`
// ("impresso", "enviado por e-mail", "gerado").
QString MensagemCodigoNaoConfere(const QString& documentos, const QString& tipo, const QString& acao, const QString& diferencas);
QString MensagemBancoSemCodigo(const QString& documentos, const QString& tipo, const QString& acao);
// The reason a second copy did not come out.
enum class TFalhaSegundaVia { SemRegistro, SemLinha, NaoConfere };
QString MotivoSegundaViaRecusada(TFalhaSegundaVia falha, const QString& diferencas);

}  // namespace regras_boleto
