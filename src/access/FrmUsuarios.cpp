#include "access/FrmUsuarios.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
TDados& Dados() {
    if (!TDados::Atual()) throw std::runtime_error("modulo de dados ausente");
    return *TDados::Atual();
}

TBotaoBS* Botao(QWidget* pai, const QString& nome, const QString& caption, TFuncaoBotao funcao) {
    auto* b = new TBotaoBS(pai);
    b->setObjectName(nome);
    b->SetCaption(caption);
    b->SetFuncao(funcao);
    b->setFixedSize(140, 36);
    return b;
}
}

TFrmUsuarios::TFrmUsuarios(QWidget* owner, bool primeiro, const QString& chave)
    : QDialog(owner), m_regras(Dados()), m_primeiro(primeiro), m_chave(chave) {
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    resize(720, 480);
    auto* caixa = new QVBoxLayout(this);
    m_paginas = new QStackedWidget(this);
    caixa->addWidget(m_paginas);

    auto* lista = new QWidget(m_paginas);
    auto* ll = new QVBoxLayout(lista);
    grade = new QTableWidget(0, 4, lista);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Situação"), QStringLiteral("Usuário"),
                                      QStringLiteral("Perfil")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ll->addWidget(grade);
    auto* barra = new QHBoxLayout;
    auto* novo = Botao(lista, QStringLiteral("btnNovo"), QStringLiteral("F2 · Novo"), fnNovo);
    auto* alterar = Botao(lista, QStringLiteral("btnAlterar"), QStringLiteral("F3 · Alterar"), fnEditar);
    auto* excluir = Botao(lista, QStringLiteral("btnExcluir"), QStringLiteral("F4 · Excluir"), fnExcluir);
    connect(novo, &TBotaoBS::clicked, this, &TFrmUsuarios::Novo);
    connect(alterar, &TBotaoBS::clicked, this, &TFrmUsuarios::Alterar);
    connect(excluir, &TBotaoBS::clicked, this, &TFrmUsuarios::Excluir);
    barra->addWidget(novo);
    barra->addWidget(alterar);
    barra->addWidget(excluir);
    barra->addStretch();
    ll->addLayout(barra);
    m_paginas->addWidget(lista);

    auto* edicao = new QWidget(m_paginas);
    auto* form = new QFormLayout(edicao);
    edtLogin = new QLineEdit(edicao);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setMaxLength(50);
    edtSenha = new QLineEdit(edicao);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtRepetir = new QLineEdit(edicao);
    edtRepetir->setObjectName(QStringLiteral("edtRepetir"));
    edtRepetir->setEchoMode(QLineEdit::Password);
    chkAtivo = new QCheckBox(QStringLiteral("Usuário ativo"), edicao);
    chkSupervisor = new QCheckBox(QStringLiteral("É supervisor"), edicao);
    lblErro = new QLabel(edicao);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setStyleSheet(QStringLiteral("color: #DC3545; font-weight: bold;"));
    form->addRow(QStringLiteral("Usuário"), edtLogin);
    form->addRow(QStringLiteral("Senha"), edtSenha);
    form->addRow(QStringLiteral("Repita a senha"), edtRepetir);
    form->addRow(chkAtivo);
    form->addRow(chkSupervisor);
    form->addRow(lblErro);
    auto* gravar = Botao(edicao, QStringLiteral("btnGravar"), QStringLiteral("F10 · Gravar"), fnGravar);
    connect(gravar, &TBotaoBS::clicked, this, &TFrmUsuarios::Gravar);
    form->addRow(gravar);
    m_paginas->addWidget(edicao);

    if (m_primeiro) {
        Novo();
        return;
    }
    AplicarDireitosDosBotoes(novo, alterar, excluir);
    Listar();
}

void TFrmUsuarios::AplicarDireitosDosBotoes(QWidget* novo, QWidget* alterar, QWidget* excluir) {
    TDados& d = Dados();
    try {
        Habilitacoes(d, m_chave, QStringLiteral("FrmUsuarios"));
        TConsultaCompartilhada& q = ConsultasDe(d).qryPermissoesBotao;
        auto pode = [&q](const char* coluna) {
            return !q.Vazia() && q.Campo(QString::fromLatin1(coluna)).ComoTexto().trimmed() == QLatin1String("S");
        };
        m_podeIncluir = pode("INCLUIR");
        m_podeEditar = pode("EDITAR");
        m_podeExcluir = pode("EXCLUIR");
    } catch (const std::exception& e) {
        // Without the rights read, the buttons stay hidden (nothing is granted by a failure).
        LogAviso(QStringLiteral("Usuarios"), QStringLiteral("direitos da tela"), QString::fromUtf8(e.what()));
        m_podeIncluir = m_podeEditar = m_podeExcluir = false;
    }
    novo->setVisible(m_podeIncluir);
    alterar->setVisible(m_podeEditar);
    excluir->setVisible(m_podeExcluir);
}

void TFrmUsuarios::Listar() {
    TConsulta q(Dados().Conexao, QStringLiteral("SELECT CODIGO, ATIVO, LOGIN, SUPERVISOR FROM USUARIOS ORDER BY LOGIN"));
    q.Abrir();
    grade->setRowCount(0);
    int ativos = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const int l = grade->rowCount();
        grade->insertRow(l);
        const bool ativo = q.Campo(1).ComoTexto() == QLatin1String("S");
        ativos += ativo;
        grade->setItem(l, 0, new QTableWidgetItem(q.Campo(0).ComoTexto()));
        grade->setItem(l, 1, new QTableWidgetItem(ativo ? QStringLiteral("ATIVO") : QStringLiteral("INATIVO")));
        grade->setItem(l, 2, new QTableWidgetItem(q.Campo(2).ComoTexto()));
        grade->setItem(l, 3, new QTableWidgetItem(q.Campo(3).ComoTexto() == QLatin1String("S") ? QStringLiteral("SUPERVISOR")
                                                                                                  : QStringLiteral("OPERADOR")));
    }
    setToolTip(QStringLiteral("%1 usuário(s), %2 ativo(s). Quem entra no sistema, e o que cada um pode fazer.")
                   .arg(grade->rowCount()).arg(ativos));
    m_paginas->setCurrentIndex(0);
}

void TFrmUsuarios::Novo() {
    if (!m_primeiro && !m_podeIncluir) return;
    m_edicao = TEdicaoUsuario{};
    edtLogin->clear();
    edtSenha->clear();
    edtRepetir->clear();
    lblErro->clear();
    const bool primeiro = !m_regras.TemUsuarios();
    chkAtivo->setChecked(true);
    chkSupervisor->setChecked(primeiro);
    chkAtivo->setEnabled(!primeiro);
    chkSupervisor->setEnabled(!primeiro);
    m_paginas->setCurrentIndex(1);
    edtLogin->setFocus();
}

void TFrmUsuarios::Alterar() {
    const int l = grade->currentRow();
    if (l < 0 || !m_podeEditar) return;
    m_edicao = TEdicaoUsuario{};
    m_edicao.novo = false;
    m_edicao.codigo = grade->item(l, 0)->text().toInt();
    edtLogin->setText(grade->item(l, 2)->text());
    edtSenha->clear();
    edtRepetir->clear();
    chkAtivo->setChecked(grade->item(l, 1)->text() == QLatin1String("ATIVO"));
    chkSupervisor->setChecked(grade->item(l, 3)->text() == QLatin1String("SUPERVISOR"));
    chkAtivo->setEnabled(true);
    chkSupervisor->setEnabled(true);
    m_paginas->setCurrentIndex(1);
}

void TFrmUsuarios::Gravar() {
    m_edicao.login = edtLogin->text();
    m_edicao.senha = edtSenha->text();
    m_edicao.repetir = edtRepetir->text();
    m_edicao.ativo = chkAtivo->isChecked();
    m_edicao.supervisor = chkSupervisor->isChecked();
    const TRecusaUsuario r = m_regras.Gravar(m_edicao);
    lblErro->setText(r.mensagem);
    if (!r.Vazia()) {
        if (r.campo == QLatin1String("repetir")) edtRepetir->setFocus();
        else if (r.campo == QLatin1String("senha")) edtSenha->setFocus();
        else edtLogin->setFocus();
        return;
    }
    if (m_primeiro) {
        close();
        return;
    }
    Listar();
}

void TFrmUsuarios::Excluir() {
    const int l = grade->currentRow();
    if (l < 0 || !m_podeExcluir) return;
    if (m_regras.Excluir(grade->item(l, 0)->text().toInt(), grade->item(l, 2)->text(),
                         grade->item(l, 3)->text() == QLatin1String("SUPERVISOR")))
        Listar();
}

void TFrmUsuarios::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: if (m_paginas->currentIndex() == 0) Novo(); return;
    case Qt::Key_F3: if (m_paginas->currentIndex() == 0) Alterar(); return;
    case Qt::Key_F4: if (m_paginas->currentIndex() == 0) Excluir(); return;
    case Qt::Key_F10: if (m_paginas->currentIndex() == 1) Gravar(); return;
    case Qt::Key_Escape:
        if (m_paginas->currentIndex() == 1 && !m_primeiro) Listar();
        else close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_paginas->currentIndex() == 1) focusNextChild();
        else Alterar();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFrmUsuarios::closeEvent(QCloseEvent* e) {
    if (m_primeiro) {
        TDados& d = Dados();
        d.vFechaPrograma = true;
    }
    QDialog::closeEvent(e);
}

TFrmTrocaSenha::TFrmTrocaSenha(QWidget* owner) : QDialog(owner), m_regras(Dados()) {
    setObjectName(QStringLiteral("FrmTrocaSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setToolTip(QStringLiteral("Troca a senha do usuário que está usando o sistema."));
    auto* form = new QFormLayout(this);
    edtAtual = new QLineEdit(this);
    edtNova = new QLineEdit(this);
    edtConfirmar = new QLineEdit(this);
    for (QLineEdit* e : {edtAtual, edtNova, edtConfirmar}) e->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Senha Atual"), edtAtual);
    form->addRow(QStringLiteral("Nova Senha"), edtNova);
    form->addRow(QStringLiteral("Confirmar"), edtConfirmar);
    auto* alterar = Botao(this, QStringLiteral("btnAlterar"), QStringLiteral("F10 · Alterar"), fnGravar);
    connect(alterar, &TBotaoBS::clicked, this, &TFrmTrocaSenha::Alterar);
    form->addRow(alterar);
}

void TFrmTrocaSenha::Alterar() {
    if (m_regras.TrocarSenha(edtAtual->text(), edtNova->text(), edtConfirmar->text()).isEmpty()) accept();
}

void TFrmTrocaSenha::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) return Alterar();
    if (e->key() == Qt::Key_Escape) {
        if (Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da tela?"))) reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return void(focusNextChild());
    QDialog::keyPressEvent(e);
}
