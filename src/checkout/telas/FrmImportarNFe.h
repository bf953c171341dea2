#pragma once
// "Importar para a NF-e" (the NF-e editor's F6): the open note filled from
// closed quotes, sales, service or web orders (by number, or marked in a
// picker), an authorised NFC-e, or a finished sale or purchase return.
#include "checkout/ImportacaoNFe.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;
class QStackedWidget;
class TAbasBS;
class TBotaoBS;
class TConsulta;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TPainelBS;
class TNotaNFe;

class TfrmImportarNFe : public QDialog {
    Q_OBJECT
public:
    TfrmImportarNFe(TDados& dados, TNotaNFe& nota, QWidget* dono = nullptr);
    QLineEdit* edNumero = nullptr;
    TBotaoBS* btOrcamento = nullptr;
    TBotaoBS* btVenda = nullptr;
    TBotaoBS* btDevolucaoCompra = nullptr;
    TBotaoBS* btDevolucaoVenda = nullptr;
    TBotaoBS* btOrdemServico = nullptr;
    TBotaoBS* btPedidoWeb = nullptr;
    TBotaoBS* btNFCe = nullptr;
    bool Importou() const { return m_importou; }

public slots:
    void ImportarOrcamento();
    void ImportarVenda();
    void ImportarDevolucaoCompra();
    void ImportarDevolucaoVenda();
    void ImportarOrdemServico();
    void ImportarPedidoWeb();
    void ImportarNFCe();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Rodar(TBotaoBS* b, const QString& palavra, const std::function<void(const QString& numero)>& acao);
    void Aplicar(const std::optional<ImportacaoNFe::TOrigemNFe>& o, const ImportacaoNFe::TRecusaImportacao& recusa);
    TDados& m_dados;
    TNotaNFe& m_nota;
    bool m_importou = false;
};

// What the pickers share: a period, a list whose "X" column marks the rows
// to import, a footer counting them, F3 to import and Esc to leave.
class TListaParaImportar : public QDialog {
    Q_OBJECT
public:
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    TAbasBS* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbRodape = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    // The codes marked, in code order.
    QList<int> Marcadas() const;
    void Marcar(int linha);

public slots:
    virtual void Filtrar() = 0;
    void ImportarF3();

protected:
    TListaParaImportar(TDados& dados, const QString& titulo, const QString& subtitulo, QWidget* dono);
    // The grid over the model's columns; the mark is column 1, the total `colunaTotal`.
    void MontarGrade(const QStringList& campos, const QStringList& titulos, const std::vector<int>& larguras, int colunaTotal);
    // The list read again by `abrir` on a read-only transaction.
    void Carregar(const std::function<void(TConsulta&)>& abrir);
    void Contar();
    virtual QString Rodape(int linhas, int marcadas, const QString& total) const = 0;
    virtual QString SemMarca() const = 0;
    void keyPressEvent(QKeyEvent* e) override;
    TDados& m_dados;
    QVBoxLayout* m_corpo = nullptr;
    QHBoxLayout* m_filtros = nullptr;
    QStackedWidget* m_paginas = nullptr;
    TPainelBS* m_rodape = nullptr;

private:
    TModeloConsulta* m_modelo = nullptr;
    int m_colunaTotal = 0;
};

// "Importar vendas para a NF-e": the company's closed sales of a period,
// sorted by a title and searched by the sorted column, marked by a double click.
class TfrmListaPedidoImpNFe : public TListaParaImportar {
    Q_OBJECT
public:
    TfrmListaPedidoImpNFe(TDados& dados, QWidget* dono = nullptr);
    QLineEdit* edBusca = nullptr;
    TGradeBS* gradeItens = nullptr;
    TGradeBS* gradePagamentos = nullptr;
    TModeloConsulta* Itens() const { return m_itens; }
    TModeloConsulta* Pagamentos() const { return m_pagamentos; }
    // The model column the list is sorted and searched by.
    void OrdenarPor(int coluna);

public slots:
    void Filtrar() override;

protected:
    QString Rodape(int linhas, int marcadas, const QString& total) const override;
    QString SemMarca() const override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MontarAbas();
    void MostrarVendaAtual();
    TModeloConsulta* m_itens = nullptr;
    TModeloConsulta* m_pagamentos = nullptr;
    int m_coluna = 0;
    Qt::SortOrder m_ordem = Qt::AscendingOrder;
};

// "Listar Importação": the quotes or service orders closed in a period,
// marked by a click on their box.
class TfrmListaImport : public TListaParaImportar {
    Q_OBJECT
public:
    TfrmListaImport(TDados& dados, ImportacaoNFe::TListaImportacao lista, QWidget* dono = nullptr);

public slots:
    void Filtrar() override;

protected:
    QString Rodape(int linhas, int marcadas, const QString& total) const override;
    QString SemMarca() const override;

private:
    ImportacaoNFe::TListaImportacao m_lista;
};

// F6 of the NF-e editor opens the import window.
void RegistrarImportacaoNFe();
