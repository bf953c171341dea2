#pragma once
// The common face of the finance registers that are a list and one form
// (accounts, chart of accounts): the list page with its search by the clicked
// column, the form page, their keys and the user's rights on the buttons. A
// register gives its list, fills and saves its form through the rules.
#include "registers/CadastrosFinanceiros.h"
#include "registers/telas/PecasDasTelas.h"

#include <QPair>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TBotaoBS;
class TConsulta;
class TDados;
class TGradeBS;
class TModeloConsulta;

struct TColunaCadastro {
    QString Campo, Titulo;
    int Largura = 0;    // 0: shares the spare width
    bool Busca = false; // a search column (its title may be clicked)
    bool SoDigitos = false;
};

class TFrmListaCadastro : public QWidget {
    Q_OBJECT
public:
    TFrmListaCadastro(TDados& dados, const QString& chave, const QString& form, const QString& titulo,
                      const QString& subtitulo, QList<TColunaCadastro> colunas, QWidget* dono);

    QLabel* lbBusca = nullptr;
    QLineEdit* edBusca = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TBotaoBS* btImprimir = nullptr;
    TBotaoBS* btGravar = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroCadastro& Filtro() const { return m_filtro; }
    bool NoFormulario() const;
    int CodigoAtual() const;
    // The code of the row the form holds (0 while new).
    int CodigoEditado() const { return m_editado; }
    bool Inserindo() const { return NoFormulario() && m_editado == 0; }

public slots:
    void Listar();
    void Novo();
    void Alterar();
    void Gravar();
    void Cancelar();
    void EscolherColuna(int coluna);
    virtual void Imprimir() = 0;

protected:
    // Builds the register's list for the filter.
    virtual void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) = 0;
    // Fills the form for the row (0: a new one); false leaves the list as it is.
    virtual bool Preencher(int codigo) = 0;
    // Reads the form and saves through the rules; the code saved goes in `codigo`.
    virtual TRecusa Salvar(int& codigo) = 0;
    // Focuses the form's control of a refusal's field (and the first one for "").
    virtual void Focar(const QString& campo) = 0;
    // The form page's area, laid out in a grid.
    QGridLayout* Campos() const { return m_campos; }
    QWidget* AreaDoFormulario() const { return m_area; }
    // A captioned control in the form's grid.
    void PorCampo(int linha, int coluna, const QString& legenda, QWidget* controle, int colunas = 1);
    // The list printed as the company's HTML report (title, its columns).
    void ImprimirLista(const QString& titulo);
    // The key that prints on the list page (F4 or F5).
    void DefinirTeclaDeImprimir(int tecla, const QString& legenda);
    // Leaving the form asks this question first ("Confirmação", "Sim"/"Não"); empty: it leaves at once.
    void PerguntarAoSair(const QString& pergunta) { m_perguntaAoSair = pergunta; }
    // While Preencher runs: whether it fills a new row (for registers not keyed by a code).
    bool PreenchendoNovo() const { return m_preenchendoNovo; }
    TDados& m_dados;
    TDireitosTela m_direitos;

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Posicionar(int codigo);
    QList<TColunaCadastro> m_colunas;
    TFiltroCadastro m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    QStackedWidget* m_paginas = nullptr;
    QGridLayout* m_campos = nullptr;
    QWidget* m_area = nullptr;
    int m_editado = 0;
    int m_teclaImprimir = 0;
    bool m_limpando = false;
    bool m_preenchendoNovo = false;
    QString m_perguntaAoSair;
};
