#pragma once
// The users window (list and edit panel) and the own-password change; thin
// faces over TRegrasUsuarios.
#include "access/RegrasUsuarios.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TCabecalhoBS;
class TGradeBS;
class TModeloConsulta;

class TFrmUsuarios : public QDialog {
    Q_OBJECT
public:
    // `primeiro`: the first user of a new database (no list, a supervisor is
    // created); `chave`: the permission key its buttons follow.
    explicit TFrmUsuarios(QWidget* owner = nullptr, bool primeiro = false,
                          const QString& chave = QStringLiteral("MnUsuarios"));
    bool PrimeiroUsuario() const { return m_primeiro; }

    QLineEdit *edtLogin = nullptr, *edtSenha = nullptr, *edtRepetir = nullptr;
    QCheckBox *chkAtivo = nullptr, *chkSupervisor = nullptr;
    QLabel* lblErro = nullptr;
    QLabel* lblLimiteLogin = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }

public slots:
    void Novo();
    void Alterar();
    void Gravar();
    void Excluir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Listar();
    void AplicarDireitosDosBotoes(QWidget* novo, QWidget* alterar, QWidget* excluir);
    QWidget* MontarLista();
    QWidget* MontarEdicao();
    int LinhaAtual() const;
    TModeloConsulta* m_modelo = nullptr;
    TCabecalhoBS* m_cabecalho = nullptr;
    TRegrasUsuarios m_regras;
    bool m_podeIncluir = false, m_podeEditar = false, m_podeExcluir = false;
    QStackedWidget* m_paginas = nullptr;
    bool m_primeiro = false;
    QString m_chave;
    TEdicaoUsuario m_edicao;
};

// "Alterar Senha": the logged user's own password.
class TFrmTrocaSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTrocaSenha(QWidget* owner = nullptr);
    QLineEdit *edtAtual = nullptr, *edtNova = nullptr, *edtConfirmar = nullptr;
    TCabecalhoBS* Cabecalho() const { return m_cabecalho; }
public slots:
    void Alterar();
protected:
    void keyPressEvent(QKeyEvent* e) override;
private:
    TRegrasUsuarios m_regras;
    TCabecalhoBS* m_cabecalho = nullptr;
};
