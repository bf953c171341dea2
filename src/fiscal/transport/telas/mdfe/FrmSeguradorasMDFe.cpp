#include "fiscal/transport/telas/mdfe/FrmSeguradorasMDFe.h"

#include "core/data/Dados.h"
#include "fiscal/transport/telas/mdfe/TentarNaJanela.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using JanelasMDFe::Tentar;

TfrmSeguradorasMDFe::TfrmSeguradorasMDFe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    setObjectName(QStringLiteral("frmSeguradorasMDFe"));
    setWindowTitle(QStringLiteral("Seguradora do MDF-e"));
    setFont(FonteDoTexto(11));
    resize(760, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Seguradora e Averbação"),
                                    QStringLiteral("Quem responde pelo seguro da carga, a seguradora, a apólice e as averbações.")));
    auto* f = new QFormLayout;
    f->setContentsMargins(16, 8, 16, 8);
    cbResponsavel = new QComboBox(this);
    cbResponsavel->setObjectName(QStringLiteral("cbResponsavel"));
    cbResponsavel->addItems({QStringLiteral("Emitente"), QStringLiteral("Tomador")});
    auto campo = [this](const char* nome, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    edCnpj = campo("edCnpj", 18);
    edNome = campo("edNome", 30);
    edApolice = campo("edApolice", 20);
    edAverbacao = campo("edAverbacao", 40);
    f->addRow(QStringLiteral("Responsável"), cbResponsavel);
    f->addRow(QStringLiteral("CNPJ/CPF"), edCnpj);
    f->addRow(QStringLiteral("Nome"), edNome);
    f->addRow(QStringLiteral("Apolice"), edApolice);
    caixa->addLayout(f);
    listaSeguradoras = new QListWidget(this);
    listaSeguradoras->setObjectName(QStringLiteral("listaSeguradoras"));
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(16, 0, 16, 8);
    margem->addWidget(listaSeguradoras, 1);
    lbSeguradora = new QLabel(this);
    lbSeguradora->setObjectName(QStringLiteral("lbSeguradora"));
    margem->addWidget(lbSeguradora);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Averbação"), this));
    linha->addWidget(edAverbacao, 1);
    margem->addLayout(linha);
    listaAverbacoes = new QListWidget(this);
    listaAverbacoes->setObjectName(QStringLiteral("listaAverbacoes"));
    margem->addWidget(listaAverbacoes, 1);
    caixa->addLayout(margem, 1);
    connect(edApolice, &QLineEdit::returnPressed, this, [this] { IncluirSeguradora(); });
    connect(edAverbacao, &QLineEdit::returnPressed, this, [this] { IncluirAverbacao(); });
    connect(listaSeguradoras, &QListWidget::currentRowChanged, this, [this] { MostrarAverbacoes(); });
    auto* rodape = CriarRodape(this);
    rodape->setMinimumHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir Seguradora"), QStringLiteral("Grava a seguradora"), [this] { IncluirSeguradora(); },
                       fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir Averbação"), QStringLiteral("Grava a averbação da seguradora escolhida"),
                       [this] { IncluirAverbacao(); }, fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Del · Excluir"), QStringLiteral("Exclui a linha escolhida"), [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Volta ao manifesto"), [this] { accept(); }, fnSair);
    caixa->addWidget(rodape);
    Carregar();
}

void TfrmSeguradorasMDFe::Carregar(int seguradora) {
    const int atual = seguradora >= 0 ? seguradora : listaSeguradoras->currentRow();
    listaSeguradoras->clear();
    m_seguradoras.clear();
    Tentar([&] { m_seguradoras = EditorMDFe::Seguradoras(d.Conexao, m_codigo); });
    for (const EditorMDFe::TSeguradoraMDFe& s : m_seguradoras)
        listaSeguradoras->addItem(QStringLiteral("%1 - %2 - CNPJ %3 - apólice %4").arg(s.Responsavel, s.Nome, s.Cnpj, s.Apolice));
    if (!m_seguradoras.empty()) listaSeguradoras->setCurrentRow(std::clamp(atual, 0, int(m_seguradoras.size()) - 1));
    MostrarAverbacoes();
}

void TfrmSeguradorasMDFe::MostrarAverbacoes() {
    listaAverbacoes->clear();
    const int i = listaSeguradoras->currentRow();
    if (i < 0 || i >= int(m_seguradoras.size())) {
        lbSeguradora->setText(QStringLiteral("Inclua a seguradora antes das averbações."));
        return;
    }
    lbSeguradora->setText(QStringLiteral("Averbações de ") + m_seguradoras[size_t(i)].Nome);
    for (const EditorMDFe::TAverbacaoMDFe& a : m_seguradoras[size_t(i)].Averbacoes) listaAverbacoes->addItem(a.Numero);
}

void TfrmSeguradorasMDFe::IncluirSeguradora() {
    if (!Tentar([&] {
            EditorMDFe::AdicionarSeguradora(d.Conexao, m_codigo, cbResponsavel->currentText(), edCnpj->text(), edNome->text(),
                                            edApolice->text());
        }))
        return;
    for (QLineEdit* e : {edCnpj, edNome, edApolice}) e->clear();
    Carregar(int(m_seguradoras.size()));
    edAverbacao->setFocus();
}

void TfrmSeguradorasMDFe::IncluirAverbacao() {
    const int i = listaSeguradoras->currentRow();
    if (i < 0 || i >= int(m_seguradoras.size())) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Inclua a seguradora antes das averbações."));
        return;
    }
    if (!Tentar([&] { EditorMDFe::AdicionarAverbacao(d.Conexao, m_codigo, m_seguradoras[size_t(i)].Codigo, edAverbacao->text()); })) return;
    edAverbacao->clear();
    Carregar(i);
}

void TfrmSeguradorasMDFe::Excluir() {
    const int s = listaSeguradoras->currentRow();
    if (s < 0 || s >= int(m_seguradoras.size())) return;
    const EditorMDFe::TSeguradoraMDFe& seg = m_seguradoras[size_t(s)];
    const int a = listaAverbacoes->currentRow();
    if (listaAverbacoes->hasFocus() && a >= 0 && a < int(seg.Averbacoes.size())) {
        if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Excluir a averbação \"%1\"?").arg(seg.Averbacoes[size_t(a)].Numero))) return;
        Tentar([&] { EditorMDFe::RemoverAverbacao(d.Conexao, m_codigo, seg.Averbacoes[size_t(a)].Codigo); });
    } else {
        if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Excluir a seguradora \"%1\" e suas averbações?").arg(seg.Nome))) return;
        Tentar([&] { EditorMDFe::RemoverSeguradora(d.Conexao, m_codigo, seg.Codigo); });
    }
    Carregar(s);
}

void TfrmSeguradorasMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        Excluir();
        return;
    }
    QDialog::keyPressEvent(e);
}
