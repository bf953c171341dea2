#include "sales/telas/FrmIdentificaCliente.h"

#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "sales/devolucao/IdentificaCliente.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* Campo(QWidget* dono, const char* nome, int maximo, bool maiusculas) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(maximo);
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int p = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(p);
        });
    return e;
}
}  // namespace

TfrmIdentificaCliente::TfrmIdentificaCliente(TDados& dados, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmIdentificaCliente"));
    setWindowTitle(QStringLiteral("Identificar Cliente"));
    resize(760, 560);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Identificar Cliente"),
                                QString::fromUtf8("Os dados de quem está devolvendo, quando a venda foi para consumidor final.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 8, 24, 8);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("CPF ou Nome:"), this));
    edtBusca = Campo(this, "edtBusca", 60, true);
    busca->addWidget(EnvolverEmCaixa(edtBusca), 1);
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
    busca->addWidget(buscar);
    corpo->addLayout(busca);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdClientes"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QStringLiteral("Duplo clique usa o cliente"));
    grade->setModel(m_modelo);
    corpo->addWidget(grade, 1);
    auto* cartao = new QGridLayout;
    cartao->addWidget(new QLabel(QString::fromUtf8(" Não encontrou? Cadastro expresso "), this), 0, 0, 1, 4);
    edtNome = Campo(this, "edtNome", 100, true);
    edtCPF = Campo(this, "edtCPF", 14, false);
    edtFone = Campo(this, "edtFone", 20, false);
    cartao->addWidget(new QLabel(QStringLiteral("Nome completo"), this), 1, 0);
    cartao->addWidget(EnvolverEmCaixa(edtNome), 1, 1, 1, 3);
    cartao->addWidget(new QLabel(QStringLiteral("CPF"), this), 2, 0);
    cartao->addWidget(EnvolverEmCaixa(edtCPF), 2, 1);
    cartao->addWidget(new QLabel(QStringLiteral("Fone"), this), 2, 2);
    cartao->addWidget(EnvolverEmCaixa(edtFone), 2, 3);
    auto* cadastrar = new QPushButton(QStringLiteral("Cadastrar e Usar"), this);
    cartao->addWidget(cadastrar, 3, 3);
    corpo->addLayout(cartao);
    v->addLayout(corpo, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Usar Selecionado"), QStringLiteral("Usa o cliente da lista"), [this] { Usar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Cancelar"), QStringLiteral("Fecha sem escolher"), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    connect(buscar, &QPushButton::clicked, this, &TfrmIdentificaCliente::Buscar);
    connect(edtBusca, &QLineEdit::returnPressed, this, &TfrmIdentificaCliente::Buscar);
    connect(cadastrar, &QPushButton::clicked, this, &TfrmIdentificaCliente::Cadastrar);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmIdentificaCliente::Usar);
    InstalarFocoSublinhado(this);
}

void TfrmIdentificaCliente::Buscar() {
    try {
        std::vector<QVariantList> linhas;
        for (const IdentificaCliente::TPessoa& p : IdentificaCliente::Buscar(d, edtBusca->text()))
            linhas.push_back({p.Codigo, p.Nome, p.Documento, p.Fone});
        MostrarLinhas(grade, m_modelo,
                      {{"CODIGO", TTipoCampo::Inteiro, "Cód.", 70},
                       {"RAZAO", TTipoCampo::Texto, "Cliente", 380},
                       {"CNPJ", TTipoCampo::Texto, "CPF/CNPJ", 150},
                       {"FONE1", TTipoCampo::Texto, "Fone", 110}},
                      std::move(linhas));
        if (m_modelo->rowCount() > 0) grade->selectRow(0);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Identificar Cliente"), MensagemDaExcecao(e));
    }
}

void TfrmIdentificaCliente::Usar() {
    const int linha = grade->currentIndex().row();
    if (m_modelo->rowCount() == 0 || linha < 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Busque e selecione um cliente na lista."));
        return;
    }
    FCodigo = m_modelo->Valor(linha, 0).toInt();
    FNome = m_modelo->Valor(linha, 1).toString().trimmed();
    accept();
}

void TfrmIdentificaCliente::Cadastrar() {
    const IdentificaCliente::TCadastro r = IdentificaCliente::CadastrarExpresso(d, edtNome->text(), edtCPF->text(), edtFone->text());
    if (r.Codigo <= 0) {
        if (r.Titulo == QString::fromUtf8("Cliente não cadastrado")) MostrarErro(r.Titulo, r.Mensagem, LinhasDe(r.Nome));
        else Avisar(r.Titulo, r.Mensagem);
        return;
    }
    if (r.Existente) Avisar(r.Titulo, r.Mensagem);
    else InformarSucesso(r.Titulo, r.Mensagem);
    FCodigo = r.Codigo;
    FNome = r.Nome;
    accept();
}

void TfrmIdentificaCliente::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        Usar();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmIdentificaCliente::Executar(TDados& dados, const QString& aCPFSugerido, int& oCodigo, QString& oNome) {
    oCodigo = 0;
    oNome.clear();
    TfrmIdentificaCliente tela(dados);
    if (!aCPFSugerido.trimmed().isEmpty()) {
        tela.edtBusca->setText(aCPFSugerido.trimmed());
        tela.edtCPF->setText(aCPFSugerido.trimmed().left(14));
        tela.Buscar();
    }
    if (tela.exec() != QDialog::Accepted) return false;
    oCodigo = tela.FCodigo;
    oNome = tela.FNome;
    return oCodigo > 0;
}
