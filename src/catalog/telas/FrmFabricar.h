#pragma once
// "Fabricar Produto": the manufactures of the period in an editable grid. A
// row inserted in the grid is a new manufacture (the product picked from a
// live list in its column, the quantity, the NF-e that covers it); posting
// the row runs it and deleting a row reverses it. A saved row is not edited.
// The rules are in Fabricacao.
#include "ui/grid/ModeloConsulta.h"

#include <QDialog>

// The list of manufactures: only the row being inserted takes typing, in
// its product, quantity and NF-e cells; any edit of a saved row is refused.
class TModeloFabricacoes : public TModeloConsulta {
    Q_OBJECT
public:
    using TModeloConsulta::TModeloConsulta;
    int Nova = -1;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int papel = Qt::EditRole) override;
    bool insertRows(int linha, int n, const QModelIndex& pai = {}) override;
    bool removeRows(int linha, int n, const QModelIndex& pai = {}) override;
    // A value the window fills in (the chosen product's code).
    bool Preencher(const QModelIndex& i, const QVariant& v) { return TModeloConsulta::setData(i, v); }
};

class QDateEdit;
class QLineEdit;
class TBotaoBS;
class TDados;
class TFonteDados;
class TGradeBS;

class TfrmFabricar : public QDialog {
    Q_OBJECT
public:
    TfrmFabricar(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLineEdit* edtLoc = nullptr;
    QDateEdit* DataInicial = nullptr;
    QDateEdit* DataFinal = nullptr;
    TGradeBS* grade = nullptr;
    TModeloFabricacoes* modelo = nullptr;
    // The drop-down of the product column: the company's manufactured products.
    TModeloConsulta* produtos = nullptr;
    TBotaoBS* btExcluir = nullptr;
    bool PodeEditar() const { return m_podeEditar; }
    void Listar();
    // The row being inserted (-1 when none).
    int LinhaNova() const;
    // Posts the row being inserted: checks it and runs the manufacture; a
    // refusal is shown and the row stays unsaved.
    bool Gravar();
    // Deletes the selected manufacture after the confirmation, or drops the
    // row being inserted.
    void Excluir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PrepararGrade();
    void NovaLinha(int linha);
    QString Digitado(const QString& texto);
    void FiltrarProdutos(const QString& texto);
    void EscolherProduto(int codigo, const QString& descricao);
    int Coluna(const char* campo) const;

    TDados& m_dados;
    TFonteDados* m_fonteProdutos = nullptr;
    QString m_descricaoEscolhida;
    bool m_podeEditar = false;
    bool m_gravando = false;
    int m_colunaEditada = -1;  // the last cell typed in the row being inserted
};
