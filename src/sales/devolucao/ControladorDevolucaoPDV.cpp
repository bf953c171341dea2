// The till's quick return finishes through the returns controller: the same
// rules, write and summary as the back office's return editor.
#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "pos/DevolucaoPDV.h"
#include "sales/devolucao/DevolucaoController.h"

namespace {
// Each call builds its own TDevolucaoController, so nothing the controller remembers passes from
// one call to the next.
class TControladorDevolucaoPDV : public IControladorDevolucao {
public:
    explicit TControladorDevolucaoPDV(TDados& dados) : m_dados(dados) {}
    bool VendaTemDocFiscal(int venda, QString& modelo, QString& chave) override {
        return TDevolucaoController(m_dados).VendaTemDocFiscal(venda, modelo, chave);
    }
    void FinalizarDevolucaoVenda(int devolucao, int destino, TResultadoDevolucaoPDV& resultado, bool emitirNFe) override {
        // The till sends a plain number, checked before the cast. The bound is dfReembolsoCPagar,
        // so a destination added after it is refused until this line changes.
        if (destino < 0 || destino > int(TDestinoFinanceiroDevolucao::dfReembolsoCPagar))
            throw Excecao(QString::fromUtf8("Destino da devolução inválido."));
        const TResultadoDevolucao r = TDevolucaoController(m_dados).FinalizarDevolucaoVenda(
            devolucao, static_cast<TDestinoFinanceiroDevolucao>(destino), emitirNFe);
        // Filled only after the controller returns; if it raises, resultado stays untouched.
        resultado.Resumo = r.Resumo;
        resultado.Dinheiro = r.ValorCaixa;
        resultado.Credito = r.ValorCredito;
        resultado.NumeroNFe = r.NumeroNFe;
        resultado.CodigoNFe = r.CodigoNFe;
        resultado.SerieNFe = r.SerieNFe;
    }

private:
    TDados& m_dados;
};
}  // namespace

// The installed object keeps a reference to dados, which must outlive it.
void InstalarControladorDevolucaoPDV(TDados& dados) {
    DefinirControladorDevolucao(std::make_shared<TControladorDevolucaoPDV>(dados));
}
