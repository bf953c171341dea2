#pragma once
// Action bars and footers: the arrangement of TBotaoBS buttons in groups and
// joined blocks with the exit button at the right, and the footer that moves
// the buttons that do not fit into a "Mais" button.
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"

#include <QMenu>
#include <functional>

class TRodapeBS;

void ArrumarBotoes(QWidget* barra);
void IgualarLargurasDoGrupo(QWidget* barra);

// Keys of a button in its bar.
bool LadoDireitoNaBarra(const TBotaoBS* b);
int ChaveDeGrupoNaBarra(const TBotaoBS* b);

class TBotaoMais : public TBotaoBS {
    Q_OBJECT
public:
    explicit TBotaoMais(QWidget* pai = nullptr);
    void Click() override;
    // Rebuilds the menu from the collapsed buttons of the parent.
    void MontarMenu();
    QMenu* Menu() const { return m_menu; }

private:
    QMenu* m_menu;
    int64_t m_fechouEm = INT64_MIN / 2;
};

class TRodapeBS : public TPainelBS {
    Q_OBJECT
public:
    explicit TRodapeBS(QWidget* pai = nullptr);
    bool Responsivo() const { return m_responsivo; }
    void SetResponsivo(bool v);
    void Arrumar();
    TBotaoMais* BotaoMais() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PedirArrumacao();
    void Recolher();
    void PosicionarMais();
    bool m_arrumando = false;
    bool m_responsivo = true;
    bool m_pedido = false;
};

TPainelBS* CriarRodape(QWidget* pai);
TBotaoBS* CriarBotao(QWidget* barra, const QString& legenda, const QString& dica,
                     std::function<void()> aoClicar, TTomBotao tom, TEstiloBotao estilo);
TBotaoBS* CriarBotaoDaFuncao(QWidget* barra, const QString& legenda, const QString& dica,
                             std::function<void()> aoClicar, TFuncaoBotao funcao);
