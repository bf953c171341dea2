#pragma once
// "Complementos do MDF-e" (F9 of the editor), one tab each: CIOT, toll
// vouchers, seals, the full load, and the payments of the transport
// operation with their value components and bank data. Every list but the
// full load is typed in its grid's rows: a button beside it opens a row and
// "Excluir" removes the current one after asking. A payment and its bank row
// are stored when their row is left (their cells only make sense together);
// the other rows once the cell that completes them is left. The rules live
// in EditorMDFe.
#include "fiscal/transport/mdfe/EditorMDFe.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QTabWidget;
class TDados;
class TLinhasDigitadas;
class TGradeBS;
struct TColunaDeLista;

class TfrmComplementosMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono);
    void SalvarLotacao();

    QTabWidget *abas = nullptr, *abasPagamento = nullptr;
    TGradeBS *gradeCIOT = nullptr, *gradeVale = nullptr, *gradeLacres = nullptr, *gradePagamentos = nullptr, *gradeComponentes = nullptr,
             *gradeBanco = nullptr;
    QLineEdit *edCarregaDocumento = nullptr, *edCepCarrega = nullptr, *edCarregaUF = nullptr, *edDescargaDocumento = nullptr,
              *edCepDescarrega = nullptr, *edDescargaUF = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A list typed in its grid, and what it reads.
    struct TListaDigitada {
        TLinhasDigitadas* linhas;
        const std::vector<TColunaDeLista>* colunas;
        EditorMDFe::TListaComplemento lista;
    };
    // What a typed list is: `completa` is the cell a new row waits for (nullptr: the row is stored when it is left),
    // `gravar` stores a row (a new one when the code is 0, which it then sets), `remover` removes a stored one.
    struct TDefinicao {
        const char* nome;
        const std::vector<TColunaDeLista>& colunas;
        EditorMDFe::TListaComplemento lista;
        const char* completa;
        const char *adicionar, *legendaAdicionar, *excluir, *legendaExcluir;
        QString pergunta;
        std::function<void(int linha, int& codigo)> gravar;
        std::function<void(int codigo)> remover;
    };
    // The grid of `def` with its buttons under it, in `painel` (made here, child of `pai`).
    TLinhasDigitadas* Digitada(QWidget* pai, QWidget*& painel, const TDefinicao& def);
    TLinhasDigitadas* AbaDigitada(const char* aba, const TDefinicao& def);
    void MostrarDigitada(const TListaDigitada& l);
    void Carregar();
    void CarregarDoPagamento();
    int PagamentoAtual() const;
    // A component or bank row hangs on a stored payment.
    bool TemPagamento() const;
    EditorMDFe::TPagamentoMDFe PagamentoDaLinha(int linha) const;
    TDados& d;
    int m_codigo;
    TLinhasDigitadas *m_ciot = nullptr, *m_vales = nullptr, *m_lacres = nullptr, *m_pagamentos = nullptr, *m_componentes = nullptr,
                     *m_banco = nullptr;
    std::vector<TListaDigitada> m_digitadas;
};
