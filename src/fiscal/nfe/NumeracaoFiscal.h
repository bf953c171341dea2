#pragma once
// Fiscal numbering over CONTADOR_FISCAL: one row per company, model and
// series; every number is taken in a short transaction of its own, so two
// terminals never receive the same one; a number that never reached the
// authority goes back while it is still the top of its series.
#include <QString>
#include <functional>

class TConexao;
class TTransacao;

// What the authority says about a key, for giving back the number of a note
// that was sent without an answer (it may have been authorised).
enum class TSituacaoChave { Desconhecida, Conhecida, SemResposta };

class TNumeracaoFiscal {
public:
    explicit TNumeracaoFiscal(TConexao& conexao);

    // The next number of the series, committed. Raises on refusal (local copy,
    // a series of another computer, an unsupported model) or failure.
    int ProximoNumeroFiscal(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumeroInicial,
                            bool aForcarReinicio);
    // Deletes a note never authorised and gives its number back while it is
    // the top of the series; models "55" and "65". A note that carries an
    // access key may have reached the authority: it goes only when the key
    // query says the authority does not know it.
    // With `aTransacao` the deletion runs in that transaction (the caller's
    // own writes in it go or stay with the note), and `aJunto` runs inside it
    // just before the commit; a failure of `aJunto` undoes the deletion and
    // goes up.
    bool DevolverNumeroFiscal(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero,
                              int aCodigoNota, TTransacao* aTransacao = nullptr,
                              const std::function<void()>& aJunto = {});
    bool DevolverNumeroFiscalSemNota(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero);
    // True while the number is the last one taken of its series (nothing written).
    bool EhUltimoDaSerie(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero);
    // The never-sent NFC-e numbers of a cancelled sale, highest first.
    bool DevolverNumeroNFCeDaVenda(int aVenda);

    // NF-e numbers this computer took whose note was never saved, from a run
    // that is gone (killed between the counter and the note's first save):
    // each is left pending for voiding ('P') with its log line; one a saved
    // note holds is simply released. Answers how many became pending.
    int ConferirNumerosReservados();
    // A reserved number whose first save failed and that could not go back:
    // pending for voiding, with the failure as its reason.
    void DeixarNumeroPendente(int aEmpresa, const QString& aSerie, int aNumero, const QString& aMotivo);
    // The reservation of a number that a saved note now holds, in the note's write.
    void LiberarReserva(TTransacao& aTransacao, int aEmpresa, const QString& aSerie, int aNumero);

    // The key query of the fiscal component (installed at start-up). Without
    // it a note that carries a key is kept: the safe answer.
    static void DefinirConsultaDeChave(std::function<TSituacaoChave(const QString& modelo, const QString& chave)> f);

    // The series-owner message built from a refused increment (exposed for tests).
    QString MensagemSerieDeOutroComputador(const QString& aModelo, int aEmpresa, const QString& aSerie);

private:
    TConexao& m_conexao;
};
