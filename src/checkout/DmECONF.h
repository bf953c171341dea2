#pragma once
// The financial-reconciliation events (ECONF) of a sale's NFC-e: every card
// payment that did not go through an integrated terminal, reported to the
// tax authority where the state requires it (event 110750), and its
// cancellation (110751). Each event row of CONC_FINANCEIRA keeps its status
// and the authority's last answer; its payments are in CONC_FINANCEIRA_DET.
// Neither operation raises: every outcome is in the result and in
// "LogECONF.txt" beside the program.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class TDados;

struct TResultadoECONF {
    bool Ok = false;
    QString Protocolo;
    int CodStatus = 0;
    QString Mensagem;
    QString Erro;
    int FkConc = 0;
};

class TDmECONF {
public:
    explicit TDmECONF(TDados& dados);

    // Sends the sale's event (or again a rejected or failed one, on its row
    // and sequence); nothing when the sale has no card line to report.
    void EnviarECONF(int AFkVenda, TResultadoECONF& resultado);
    // Cancels a registered event (by its row).
    void CancelarECONF(int AFkConc, TResultadoECONF& resultado);

    // Tests: where the fiscal component finds this computer's certificates
    // and the authority's CA, and the schemas.
    QString PastaCertificados, ArquivoCAs, PastaEsquemas;

private:
    TDados& d;
};

// One row of the list window.
struct TLinhaConcFinanceira {
    int Codigo = 0, Venda = 0, Sequencia = 0, CodStatus = 0;
    QString Chave, TipoEvento, TextoTipo, Status, Protocolo, Mensagem;
    QDateTime Evento, Registro;
};
// The event rows whose event date lies between the dates (inclusive), of
// one status unless "Todos", newest first.
std::vector<TLinhaConcFinanceira> ListarConcFinanceira(TDados& dados, const QDate& de, const QDate& ate, const QString& status);
// "ECONF" for 110750, "Cancelamento ECONF" for 110751, the type itself otherwise.
QString TextoDoTipoEvento(const QString& tipo);

// The module of the program (created on first use).
TDmECONF& DmECONF(TDados& dados);
// After an authorised NFC-e: the sale's event when the company must report
// its card payments; the result only goes to the log.
void EnviarECONFDaVenda(TDados& dados, int venda);
