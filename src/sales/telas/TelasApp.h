#pragma once
// The two windows of the sales-force app exchange: "Pedidos Web" (the app's
// waiting orders, refreshed and pulled into quotes) and "Sincronizar" (the
// registers pushed to the app), thin over the rules of sales/app.
#include "sales/app/DadosWeb.h"
#include "sales/app/PedidosWeb.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TFrmPedidoWeb : public QWidget {
    Q_OBJECT
public:
    TFrmPedidoWeb(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    TGradeBS* grade = nullptr;
    QLabel* lbSituacao = nullptr;
    TBotaoBS *btnAtualizar = nullptr, *btnSalvar = nullptr;

public slots:
    void btnAtualizarClick();
    void btnSalvarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Reconnects and runs `trabalho` with the button disabled; a failure is
    // shown as the connection error of the app's server.
    void Trabalhar(TBotaoBS* botao, const std::function<void()>& trabalho);
    void Listar();
    TDadosWeb m_web;
    TModeloConsulta* m_modelo = nullptr;
};

class TFrmSincronizar : public QWidget {
    Q_OBJECT
public:
    TFrmSincronizar(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QCheckBox *chkCidades = nullptr, *chkClientes = nullptr, *chkProdutos = nullptr, *chkVendedores = nullptr;
    QProgressBar* Progresso = nullptr;
    TBotaoBS* btnSalvar = nullptr;
    // The pause between the steps, so each one shows on the screen (tests shorten it).
    int PausaMs = 500;

public slots:
    void btnSalvarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Pausar();
    void Destacar(QCheckBox* caixa);
    TDadosWeb m_web;
};
