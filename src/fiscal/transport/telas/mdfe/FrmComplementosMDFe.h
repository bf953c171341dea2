#pragma once
// "Complementos do MDF-e" (F9 of the editor), one tab each: CIOT, toll
// vouchers, seals, the full load, and the payments of the transport
// operation with their value components and bank data. Each list shows what
// is stored; "Adicionar" stores what is typed under it and "Excluir" removes
// the current row after asking. The rules live in EditorMDFe.
#include "fiscal/transport/mdfe/EditorMDFe.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class TDados;

class TfrmComplementosMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono);
    void IncluirCIOT();
    void IncluirValePedagio();
    void IncluirLacre();
    void SalvarLotacao();
    // "Pagamento": the payment typed, with the component typed under
    // "Componentes do Valor" (the layout asks at least one).
    void IncluirPagamento();
    void IncluirComponente();
    void IncluirBanco();

    QTabWidget *abas = nullptr, *abasPagamento = nullptr;
    QTableWidget *gradeCIOT = nullptr, *gradeVale = nullptr, *gradeLacres = nullptr, *gradePagamentos = nullptr, *gradeComponentes = nullptr,
                 *gradeBanco = nullptr;
    QLineEdit *edCIOT = nullptr, *edCIOTDocumento = nullptr, *edValeFornecedor = nullptr, *edValePagador = nullptr, *edValeCompra = nullptr,
              *edValeValor = nullptr, *edLacre = nullptr, *edCarregaDocumento = nullptr, *edCepCarrega = nullptr, *edCarregaUF = nullptr,
              *edDescargaDocumento = nullptr, *edCepDescarrega = nullptr, *edDescargaUF = nullptr, *edPagNome = nullptr,
              *edPagDocumento = nullptr, *edPagValor = nullptr, *edCompValor = nullptr, *edCompDescricao = nullptr, *edBanco = nullptr,
              *edAgencia = nullptr, *edIpef = nullptr, *edPix = nullptr;
    QComboBox *cbValeTipo = nullptr, *cbLacreTipo = nullptr, *cbIndPag = nullptr, *cbComponente = nullptr;
    QCheckBox *ckAltoDesempenho = nullptr, *ckAntecipa = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    void CarregarDoPagamento();
    int PagamentoAtual() const;
    // Removes the current row of `grade` after `pergunta` is confirmed.
    void Excluir(QTableWidget* grade, const QString& pergunta, const std::function<void(int codigo)>& remover);
    TDados& d;
    int m_codigo;
};
