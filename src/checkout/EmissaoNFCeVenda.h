#pragma once
// The NFC-e that ends a counter sale, without a window: the sale's fiscal
// record (NFCE_MASTER and its items), the document filled from it through the
// item tax builder, signed, sent, and each answer turned into one outcome
// that closes the sale; no answer leads to an off-line contingency note on a
// new number, the unanswered one set aside for the pending-number resolver.
// The screen asks the questions, shows `TResultadoNFCeVenda` and prints.
#include "fiscal/nfce/LogNFCe.h"
#include "fiscal/nfe/TransmissorNFCe.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/fiscal/NFe.h"

#include <QString>
#include <functional>
#include <memory>

class TDados;
class TConexao;
class TClienteSefaz;
class TCertificadoA1;
namespace LeituraNFCeVenda {
struct TTerminal;
}

// The fiscal component of this computer, configured for the NFC-e.
struct TAmbienteNFCe {
    TConfiguracaoNFe config;
    std::shared_ptr<TCertificadoA1> certificado;
    std::shared_ptr<TClienteSefaz> cliente;
    QString computador;
    QString pastaEsquemas;
};

enum class TDesfechoNFCeVenda {
    Recusada,       // a check refused: nothing sent, the sale stays open
    Autorizada,     // "T", the sale closed with its fiscal document
    Contingencia,   // off-line note stored, the sale closed; the queue sends it
    Cancelada, Denegada, Duplicada, Inutilizada,   // closed on the authority's answer
    Rejeitada,      // "R", the sale closed without a fiscal document
    SemDesfecho,    // a note already sent for this sale has no known outcome yet: sale open
};

struct TResultadoNFCeVenda {
    TDesfechoNFCeVenda desfecho = TDesfechoNFCeVenda::Recusada;
    int nota = 0, numero = 0, cStat = 0;
    QString chave, protocolo;
    // What the operator is told: title and text; `erro` for the error dialog.
    QString titulo, mensagem;
    bool erro = false;
    // Refused because items lack fiscal stock: the screen lists them first.
    bool semEstoqueFiscal = false;
    bool ImprimeCupom() const {
        return desfecho == TDesfechoNFCeVenda::Autorizada || desfecho == TDesfechoNFCeVenda::Contingencia;
    }
    bool VendaFechada() const {
        return desfecho != TDesfechoNFCeVenda::Recusada && desfecho != TDesfechoNFCeVenda::SemDesfecho;
    }
};

class TEmissaoNFCeVenda {
public:
    TEmissaoNFCeVenda(TDados& dados, TAmbienteNFCe ambiente);

    // From the service status on: status, fiscal stock, record, total check,
    // document, send and outcome (or the contingency path).
    TResultadoNFCeVenda Emitir(int venda);

    // The sale's NFCE_MASTER row (created and numbered on the first attempt,
    // a rejected one tried again on its number) and its items, rewritten.
    int GerarNFCeDaVenda(int venda);
    // The document of note `nota`; `offline` issues it in contingency (tpEmis 9).
    TNFe PreencherNFCe(int venda, int nota, bool offline);
    // Empty when the note's total equals the sale's; otherwise the operator's text.
    QString ConferirTotalDaNota(int venda, int nota);
    // True when some item's product has less fiscal stock than the quantity sold.
    bool ProdutosSemEstoqueFiscal(int venda);
    // No answer in any upper-cased form of these markers.
    static bool SemRespostaSefaz(const QString& texto);
    // Tests only: how the note left on its number is signed again (a signing
    // that fails or leaves no signature must not replace the stored XML).
    void DefinirAssinaturaDoMesmoNumero(std::function<QString(TNFe&)> assinar) { m_assinar = std::move(assinar); }
    // The document signed with this computer's certificate, its QR code in it.
    QString Assinar(TNFe& nfe);
    // The note's totals written from its items (SUBTOTAL, TOTAL, the tax bases
    // and values, the approximate taxes), inside the caller's write.
    static void SomarTotaisDaNota(TConexao& c, int nota);

private:
    struct TNotaLida;
    int ReferenciaDoCupomSAT(int empresa, const QString& serie, const LeituraNFCeVenda::TTerminal& term);
    TNotaLida LerNota(int nota);
    TResultadoNFCeVenda Transmitir(int venda, int nota, TNFe& nfe);
    TResultadoNFCeVenda GravarAutorizada(int venda, int nota, const TResultadoTransmissaoNFCe& r, const QString& xml,
                                         bool pelaConsulta);
    TResultadoNFCeVenda ConcluirAutorizada(int venda, int nota, const TResultadoTransmissaoNFCe& r, const QString& xml,
                                           bool pelaConsulta);
    TResultadoNFCeVenda FecharComResposta(int venda, int nota, const QString& situacao,
                                          const TResultadoTransmissaoNFCe& r, const QString& evento,
                                          const QString& mensagem);
    TResultadoNFCeVenda Rejeitada(int venda, int nota, const TResultadoTransmissaoNFCe& r);
    // A cancelled note ("C"), with the cancellation's protocol.
    TResultadoNFCeVenda FecharCancelada(int venda, int nota, const TResultadoTransmissaoNFCe& r);
    // The authorised note's nfeProc in the company's XML folder (when it has one).
    void GravarXmlEmDisco(const QString& chave, const QString& xml);
    TResultadoNFCeVenda SemResposta(int venda, int nota, const TNFe& nfe, const QString& xml,
                                    const TResultadoTransmissaoNFCe& r);
    TResultadoNFCeVenda Contingencia(int venda, int nota);
    void ReassinarNoMesmoNumero(int venda, int nota, const TNFe& enviada);
    static QString MensagemSemResposta();
    TResultadoNFCeVenda JaEnviada(int venda, int nota);
    void ContarTentativa(int nota, int cStat, const QString& texto, bool comResposta);
    bool VendaFechadaTravada(int venda);
    QString MontarRetorno(const QString& texto, const TResultadoTransmissaoNFCe& r) const;

    TDados& d;
    TAmbienteNFCe m_amb;
    TLogNFCe m_log;
    TTransmissorNFCe m_transmissor;
    std::function<QString(TNFe&)> m_assinar;
};
