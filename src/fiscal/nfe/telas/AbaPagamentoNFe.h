#pragma once
// The NF-e editor's "Pagamento" tab: the installments with their boleto
// mark and totals, the count and "Gerar parcelas", the boletos (through the
// boleto module's seam), the means of payment and the card group. A thin
// piece of the editor: the rules are FaturaNFe's and PagamentoNFe's.
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/PagamentoNFe.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;

class TAbaPagamentoNFe : public QWidget {
    Q_OBJECT
public:
    struct TLigacoes {
        std::function<void()> GerarParcelas;
        // parcela: an NFE_FATURA code, 0 for every installment without a boleto.
        std::function<void(int parcela)> GerarBoletos, ImprimirBoleto;
        std::function<void()> Mudou;   // the user changed something of the payment
    };
    TAbaPagamentoNFe(TLigacoes ligacoes, QWidget* pai);

    QSpinBox* edParcelas = nullptr;
    QCheckBox* chkGerarReceber = nullptr;
    TBotaoBS *btGerarParcelas = nullptr, *btBoletos = nullptr;
    TGradeBS* gradeParcelas = nullptr;
    QLabel *lblVazia = nullptr, *lblTotalNota = nullptr, *lblTotalParcelas = nullptr;
    QComboBox *cbTpPag = nullptr, *cbTpIntegra = nullptr, *cbCredenciadora = nullptr, *cbBandeira = nullptr;
    QLineEdit *edAutorizacao = nullptr, *edTerminal = nullptr, *edCnpjPag = nullptr;

    void MostrarParcelas(const std::vector<TParcelaNFe>& parcelas, const Decimal& totalNota);
    void MostrarPagamento(const TPagamentoNFe& p);
    TPagamentoNFe LerPagamento() const;
    void SetEditavel(bool editavel);
    // The NFE_FATURA code of the installment under the cursor (0 when none).
    int ParcelaAtual() const;
    bool ParcelaAtualTemBoleto() const;

private:
    QWidget* MontarCartao();
    TLigacoes m_lig;
    TModeloConsulta* m_parcelas = nullptr;
    std::vector<TParcelaNFe> m_lidas;
    bool m_mostrando = false;
};
