#include "registers/telas/FrmContas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TfrmContas::TfrmContas(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmContas"), QStringLiteral("Contas"),
                        QStringLiteral("As contas de banco, caixa, subcaixa e cofre: localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 90, true, true},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição"), 0, true, false},
                         {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 80, true, false},
                         {QStringLiteral("SITUACAO"), QString::fromUtf8("Situação"), 110, false, false},
                         {QStringLiteral("USUARIO"), QString::fromUtf8("Último Usuário"), 180, false, false}},
                        dono) {
    DefinirTeclaDeImprimir(Qt::Key_F5, QStringLiteral("F5 · Imprimir"));
    lbCodigo = new QLabel;
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    edNome = new QLineEdit;
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(40);
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(NomesDosTiposDeConta());
    ckAtivo = new QCheckBox(QStringLiteral("Ativo"));
    ckAtivo->setObjectName(QStringLiteral("ckAtivo"));
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(1, 0, QStringLiteral("Nome"), edNome, 2);
    PorCampo(2, 0, QStringLiteral("Tipo"), cbTipo);
    PorCampo(2, 1, QString(), ckAtivo);
    // Names are kept in capitals, as the till and the reports show them.
    connect(edNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edNome->cursorPosition();
        edNome->setText(t.toUpper());
        edNome->setCursorPosition(pos);
    });
    connect(ckAtivo, &QCheckBox::clicked, this, [this] { m_ativoTocado = true; });
    Listar();
}

void TfrmContas::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaContas(q, f); }

bool TfrmContas::Preencher(int codigo) {
    if (codigo > 0) {
        const TRecusa r = PodeAlterarConta(codigo);
        if (!r.Vazia()) {
            MostrarRecusa(r);
            return false;
        }
        m_conta = LerConta(m_dados, codigo);
    } else {
        m_conta = TContaEditada();
    }
    m_ativoTocado = false;
    lbCodigo->setText(m_conta.Codigo > 0 ? QString::number(m_conta.Codigo) : QString::fromUtf8("—"));
    edNome->setText(m_conta.Descricao);
    cbTipo->setCurrentIndex(ChavesDosTiposDeConta().indexOf(m_conta.Tipo));
    ckAtivo->setChecked(m_conta.Ativo.value_or(false));
    return true;
}

TRecusa TfrmContas::Salvar(int& codigo) {
    m_conta.Descricao = edNome->text();
    m_conta.Tipo = cbTipo->currentIndex() < 0 ? QString() : ChavesDosTiposDeConta().value(cbTipo->currentIndex());
    // The box left alone keeps what the account had (nothing on a new one).
    if (m_ativoTocado) m_conta.Ativo = ckAtivo->isChecked();
    const TRecusa r = GravarConta(m_dados, m_conta);
    codigo = m_conta.Codigo;
    return r;
}

void TfrmContas::Focar(const QString&) { edNome->setFocus(); }

void TfrmContas::Imprimir() { ImprimirLista(QStringLiteral("Contas")); }
