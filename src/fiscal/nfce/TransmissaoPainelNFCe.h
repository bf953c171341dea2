#pragma once
// The NFC-e panel's F5, without a window: one note sent to the tax authority
// under the same one-minute reservation the queue takes (so the panel, the
// queue and another terminal never send one note twice), its answer turned
// into the note's new state in one write, a note sent without an answer
// looked up by its key, the key of a duplicate repaired, and every attempt
// counted and logged. What the operator is told comes back in the result.
//
// A note issued off-line goes out as it was signed and printed: its key,
// emission and contingency times and content stay. Any other note is built
// again from its rows (by the builder the sale closing installs), its items
// refreshed from the product register first while it has no protocol.
#include "fiscal/nfe/TransmissorNFCe.h"

#include <QString>
#include <memory>

class TDados;
class TClienteSefaz;

// Builds a stored note's document again; the sale closing provides it.
class IMontadorNFCePainel {
public:
    virtual ~IMontadorNFCePainel() = default;
    // The fiscal columns of the note's items and its totals from the current
    // product register and the approximate-tax table, in one write.
    virtual void AtualizarItensPeloCadastro(TDados& dados, int nota) = 0;
    // The note rebuilt from its rows and signed (off-line when `online` is
    // false or the note was once signed off-line); raises with the reason.
    virtual QString MontarNFCe(TDados& dados, int nota, bool online) = 0;
};
void DefinirMontadorNFCePainel(std::shared_ptr<IMontadorNFCePainel> montador);
std::shared_ptr<IMontadorNFCePainel> MontadorNFCePainel();

struct TEnvioPainelNFCe {
    enum TDesfecho { Nada, Conflito, Recusado, Autorizada, Cancelada, Denegada, Duplicidade, SemDesfecho };
    TDesfecho desfecho = Nada;
    int cStat = 0;
    bool pelaConsulta = false;
    // What to tell the operator: `sucesso` a success note, `aviso` a warning
    // that is shown even in a silent run; nothing when the text is empty.
    QString titulo, mensagem, observacao;
    bool sucesso = false, aviso = false;
    bool Autorizou() const { return desfecho == Autorizada; }
};

class TTransmissaoPainelNFCe {
public:
    TTransmissaoPainelNFCe(TDados& dados, std::shared_ptr<TClienteSefaz> cliente, std::shared_ptr<IMontadorNFCePainel> montador);
    // Sends note `nota`, which the panel's list shows in `situacaoNaGrade`.
    // `todos`: part of a whole-list run (no success or conflict dialogs).
    TEnvioPainelNFCe Transmitir(int nota, const QString& situacaoNaGrade, bool todos = false);

    // A 44-character window of digits and capitals that can be an NFC-e key.
    static bool ChaveNFCeValida(const QString& chave);
    // The first valid key in a text; empty when none.
    static QString ExtrairChaveDoTexto(const QString& texto);

private:
    struct TNota;
    TEnvioPainelNFCe Enviar(TNota& n, bool todos);
    TEnvioPainelNFCe Desfecho(TNota& n, const TResultadoTransmissaoNFCe& r, bool todos);
    bool Gravar(const TNota& n, const QString& situacao, const TResultadoTransmissaoNFCe& r, bool comChave, bool comDatas);
    void CorrigirChaveAposDuplicidade(const TNota& n, const TResultadoTransmissaoNFCe& envio,
                                      const TResultadoTransmissaoNFCe& consulta);
    void RegistrarResultadoDoEnvio(const TNota& n, const TResultadoTransmissaoNFCe& r, const QString& excecao);
    static TEnvioPainelNFCe MensagemRetornoSefaz(int cStat, const QString& motivo, const QString& erro);

    TDados& d;
    std::shared_ptr<TClienteSefaz> m_cliente;
    std::shared_ptr<IMontadorNFCePainel> m_montador;
    TTransmissorNFCe m_transmissor;
};

// The program's F5: the company's NFC-e client on this computer and the
// installed builder. Raises when the fiscal component cannot be configured.
TEnvioPainelNFCe TransmitirNFCeDoPainel(TDados& dados, int nota, const QString& situacaoNaGrade, bool todos = false);
