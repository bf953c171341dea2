#pragma once
// "Complementos do MDF-e" (F9 of the editor), one tab each: CIOT, toll
// vouchers, seals, the full load, and the payments of the transport
// operation with their value components and bank data. Each list shows what
// is stored; "Adicionar" stores what is typed under it and "Excluir" removes
// the current row after asking. CIOT, toll vouchers and seals are typed in
// their grids' rows. The rules live in EditorMDFe.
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
class TLinhasDigitadas;
class TGradeBS;
struct TColunaDeLista;

class TfrmComplementosMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono);
    void SalvarLotacao();
    // "Pagamento": the payment typed, with the component typed under
    // "Componentes do Valor" (the layout asks at least one).
    void IncluirPagamento();
    void IncluirComponente();
    void IncluirBanco();

    QTabWidget *abas = nullptr, *abasPagamento = nullptr;
    TGradeBS *gradeCIOT = nullptr, *gradeVale = nullptr, *gradeLacres = nullptr;
    QTableWidget *gradePagamentos = nullptr, *gradeComponentes = nullptr, *gradeBanco = nullptr;
    QLineEdit *edCarregaDocumento = nullptr, *edCepCarrega = nullptr, *edCarregaUF = nullptr,
              *edDescargaDocumento = nullptr, *edCepDescarrega = nullptr, *edDescargaUF = nullptr, *edPagNome = nullptr,
              *edPagDocumento = nullptr, *edPagValor = nullptr, *edCompValor = nullptr, *edCompDescricao = nullptr, *edBanco = nullptr,
              *edAgencia = nullptr, *edIpef = nullptr, *edPix = nullptr;
    QComboBox *cbIndPag = nullptr, *cbComponente = nullptr;
    QCheckBox *ckAltoDesempenho = nullptr, *ckAntecipa = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A list typed in its grid, and what it reads.
    struct TListaDigitada {
        TLinhasDigitadas* linhas;
        const std::vector<TColunaDeLista>* colunas;
        EditorMDFe::TListaComplemento lista;
    };
    // A tab whose rows are typed in its grid: `completa` is the cell a new row waits for, `gravar` stores a row
    // (a new one when the code is 0, which it then sets).
    TLinhasDigitadas* AbaDigitada(const char* nome, const char* aba, const std::vector<TColunaDeLista>& colunas, const char* completa,
                                  const QString& pergunta, EditorMDFe::TTipoComplemento tipo, const char* adicionar, const char* excluir,
                                  const std::function<void(int linha, int& codigo)>& gravar);
    void MostrarDigitada(const TListaDigitada& l);
    void Carregar();
    void CarregarDoPagamento();
    int PagamentoAtual() const;
    // Removes the current row of `grade` after `pergunta` is confirmed.
    void Excluir(QTableWidget* grade, const QString& pergunta, const std::function<void(int codigo)>& remover);
    TDados& d;
    int m_codigo;
    TLinhasDigitadas *m_ciot = nullptr, *m_vales = nullptr, *m_lacres = nullptr;
    std::vector<TListaDigitada> m_digitadas;
};
