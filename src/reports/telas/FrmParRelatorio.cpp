#include "reports/telas/FrmParRelatorio.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/dialogos/DialogosDeRelatorio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
TAlinRel Alinhamento(char a) { return a == 'D' ? TAlinRel::raDireita : a == 'C' ? TAlinRel::raCentro : TAlinRel::raEsquerda; }

// The values a statement names, bound by name; the others are left out.
void Vincular(TConsulta& q, const TParamsRel& params) {
    for (const auto& [nome, valor] : params) {
        bool tem = false;
        for (const TParametro& p : q.Params()) tem = tem || p.Nome().compare(nome, Qt::CaseInsensitive) == 0;
        if (tem) q.Param(nome) = valor;
    }
}

QDate FimDoMes(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// Where the frame puts its fields: form rows, or for the history a column of
// 56-pixel cells with the label above its field, the fixed pick lists coming
// last, side by side, each half of the card.
class TDisposicao {
public:
    TDisposicao(QWidget* dono, bool rotulosAcima) : FDono(dono), FAcima(rotulosAcima) {
        if (FAcima) {
            FColuna = new QVBoxLayout;
            FColuna->setContentsMargins(10, 8, 10, 4);
            FColuna->setSpacing(0);
            FLado = new QHBoxLayout;
        } else {
            FForm = new QFormLayout;
            FForm->setContentsMargins(24, 12, 24, 4);
        }
    }
    void Linha(const QString& rotulo, QWidget* w) {
        if (!FAcima) return FForm->addRow(rotulo, w);
        FColuna->addWidget(Celula(new QLabel(rotulo, FDono), w));
    }
    void Linha(const QString& rotulo, QLayout* l) {
        if (!FAcima) return FForm->addRow(rotulo, l);
        FColuna->addWidget(Celula(new QLabel(rotulo, FDono), Dentro(l)));
    }
    // A row headed by a control of its own (the period box) instead of a label.
    void Linha(QWidget* cabeca, QLayout* l) {
        if (!FAcima) {
            FForm->addRow(QString(), cabeca);
            return FForm->addRow(QString(), l);
        }
        FColuna->addWidget(Celula(cabeca, Dentro(l)));
    }
    void LadoALado(const QString& rotulo, QWidget* w) {
        if (!FAcima) return FForm->addRow(rotulo, w);
        FLado->addWidget(Celula(new QLabel(rotulo, FDono), w), 1);
    }
    // The layout to place on the window, the side-by-side row at its end.
    QLayout* Layout() {
        if (!FAcima) return FForm;
        if (FLado->count() > 0) FColuna->addLayout(FLado);
        return FColuna;
    }

private:
    QWidget* Dentro(QLayout* l) {
        auto* dentro = new QWidget(FDono);
        dentro->setLayout(l);
        l->setContentsMargins(0, 0, 0, 0);
        return dentro;
    }
    QWidget* Celula(QWidget* cabeca, QWidget* w) {
        auto* celula = new QWidget(FDono);
        celula->setFixedHeight(56);
        auto* v = new QVBoxLayout(celula);
        v->setContentsMargins(0, 2, 0, 2);
        v->setSpacing(2);
        cabeca->setContentsMargins(4, 0, 0, 0);  // labels at 14, fields at 10 from the card's edge
        v->addWidget(cabeca, 0, Qt::AlignLeft);
        v->addWidget(w);
        return celula;
    }
    QWidget* FDono;
    bool FAcima;
    QFormLayout* FForm = nullptr;
    QVBoxLayout* FColuna = nullptr;
    QHBoxLayout* FLado = nullptr;
};

// While a report runs its print button is off, so a second F4 or click does
// not start it again, and the cursor waits while the rows are read; both
// come back however the run ends. The cursor goes back before a message or
// the viewer shows, so the user is not left waiting on a window that asks.
class TImpressaoEmCurso {
public:
    explicit TImpressaoEmCurso(QWidget* botao) : FBotao(botao) {
        if (FBotao) FBotao->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TImpressaoEmCurso() {
        SoltarCursor();
        if (FBotao) FBotao->setEnabled(true);
    }
    void SoltarCursor() {
        if (FCursor) QApplication::restoreOverrideCursor();
        FCursor = false;
    }
    TImpressaoEmCurso(const TImpressaoEmCurso&) = delete;
    TImpressaoEmCurso& operator=(const TImpressaoEmCurso&) = delete;

private:
    QWidget* FBotao;
    bool FCursor = true;
};
}  // namespace

TfrmParRelatorio::TfrmParRelatorio(const TDialogoRel& definicao, TDados& dadosDoPrograma, QWidget* dono)
    : QDialog(dono), d(definicao), dados(dadosDoPrograma) {
    setObjectName(d.objeto);
    setWindowTitle(d.titulo);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, d.titulo, d.explicacao));
    TDisposicao campos(this, d.rotulosAcima);
    QWidget* primeiraConsulta = nullptr;
    QList<QPair<QString, QComboBox*>> listasDepois;  // the history's fixed lists, placed after the period
    for (const TCampoRel& c : d.campos) {
        if (c.tipo == TTipoCampoRel::Numero || c.tipo == TTipoCampoRel::Margem) {
            auto* edit = new QLineEdit(c.padrao, this);
            edit->setObjectName(c.nome);
            edit->setMaxLength(9);
            FDigitados.insert(c.nome, edit);
            campos.Linha(c.rotulo, edit);
            continue;
        }
        auto* cb = new QComboBox(this);
        cb->setObjectName(c.nome);
        if (c.tipo == TTipoCampoRel::Lista) cb->addItems(c.itens);
        else Preencher(cb, c);
        cb->setCurrentIndex(0);
        FCombos.insert(c.nome, cb);
        if (c.tipo == TTipoCampoRel::Lista && d.rotulosAcima) {
            listasDepois << qMakePair(c.rotulo, cb);
            continue;
        }
        if (!primeiraConsulta && c.tipo != TTipoCampoRel::Lista) primeiraConsulta = cb;
        campos.Linha(c.rotulo, cb);
    }
    const QDate hoje = Relogio::Agora().date();
    QLabel* lblAte = nullptr;
    if (d.periodo != TPeriodoRel::Nenhum) {
        MaskInicio = new TCampoData(this);
        MaskInicio->setObjectName(QStringLiteral("MaskInicio"));
        MaskFim = new TCampoData(this);
        MaskFim->setObjectName(QStringLiteral("MaskFim"));
        MaskInicio->SetData(d.periodo == TPeriodoRel::UmaData ? hoje : QDate(hoje.year(), hoje.month(), 1));
        MaskFim->SetData(d.fimNoFimDoMes ? FimDoMes(hoje) : hoje);
        if (d.periodo == TPeriodoRel::ComCaixa) {
            chkPeriodo = new QCheckBox(d.rotuloCaixa, this);
            chkPeriodo->setObjectName(QStringLiteral("chkPeriodo"));
            // As wide as its text, so a click beside it is not lost on a blank.
            chkPeriodo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            if (!d.rotulosAcima) campos.Linha(QString(), chkPeriodo);
        }
        if (d.periodo == TPeriodoRel::UmaData) {
            MaskFim->hide();
            campos.Linha(QStringLiteral("Data"), MaskInicio);
        } else {
            auto* linha = new QHBoxLayout;
            linha->addWidget(MaskInicio);
            lblAte = new QLabel(QStringLiteral("até"), this);
            linha->addWidget(lblAte);
            linha->addWidget(MaskFim);
            if (d.rotulosAcima && chkPeriodo) {
                // The box heads the period, its dates under it at their own width.
                for (TCampoData* data : {MaskInicio, MaskFim}) data->setMinimumWidth(140);
                linha->addStretch(1);
                campos.Linha(chkPeriodo, linha);
            } else {
                campos.Linha(d.periodo == TPeriodoRel::ComCaixa ? QStringLiteral("Período") : QStringLiteral("Período de"), linha);
            }
        }
        if (chkPeriodo && d.datasSoComCaixa) {
            auto habilitar = [this, lblAte] {
                MaskInicio->setEnabled(chkPeriodo->isChecked());
                MaskFim->setEnabled(chkPeriodo->isChecked());
                if (lblAte) lblAte->setEnabled(chkPeriodo->isChecked());
            };
            habilitar();
            connect(chkPeriodo, &QCheckBox::toggled, this, habilitar);
        }
        if (d.fimSegueInicio)
            connect(MaskInicio, &TCampoData::OnTrocar, this, [this] {
                if (!MaskInicio->Vazio() && MaskInicio->Data().isValid()) MaskFim->SetData(FimDoMes(MaskInicio->Data()));
            });
    }
    for (const auto& [rotulo, cb] : listasDepois) campos.LadoALado(rotulo, cb);
    v->addLayout(campos.Layout());
    if (d.rotulosAcima) {
        QWidget* foco = primeiraConsulta ? primeiraConsulta : (listasDepois.isEmpty() ? nullptr : listasDepois.first().second);
        if (foco) foco->setFocus();
    }
    if (!d.nota.isEmpty()) {
        auto* nota = new QLabel(d.nota, this);
        nota->setObjectName(QStringLiteral("lblNota"));
        nota->setWordWrap(true);
        nota->setContentsMargins(24, 4, 24, 4);
        v->addWidget(nota);
    }
    if (d.comGrade) {
        auto* filtrar = new QPushButton(QStringLiteral("Filtrar Período"), this);
        filtrar->setObjectName(QStringLiteral("btnFiltrar"));
        connect(filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
        auto* linha = new QHBoxLayout;
        linha->setContentsMargins(24, 0, 24, 4);
        linha->addStretch(1);
        linha->addWidget(filtrar);
        v->addLayout(linha);
        grdResultado = new QTableWidget(this);
        grdResultado->setObjectName(QStringLiteral("grdResultado"));
        grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->addWidget(grdResultado, 1);
    } else {
        v->addStretch(1);
    }
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnImprimir = CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Imprimir"), QStringLiteral("Monta o relatório com os filtros escolhidos"),
                                     [this] { Imprimir(); }, fnImprimir);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QString(), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    if (d.comGrade) resize(1000, 640);
    else if (d.rotulosAcima) resize(600, sizeHint().height());
    else resize(600, std::min(700, 200 + 44 * static_cast<int>(d.campos.size() + 2)));
    InstalarFocoSublinhado(this);
}

void TfrmParRelatorio::Preencher(QComboBox* cb, const TCampoRel& c) {
    const QString escolhido = cb->currentText();
    cb->clear();
    for (const auto& [codigo, nome] : LinhasDaConsulta(dados.Conexao, c.tipo, c.todos, dados.idEmpresa)) cb->addItem(nome, codigo);
    const int i = escolhido.isEmpty() ? -1 : cb->findText(escolhido, Qt::MatchExactly);
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

void TfrmParRelatorio::RecarregarConsultas() {
    for (const TCampoRel& c : d.campos)
        if (c.tipo != TTipoCampoRel::Lista && FCombos.contains(c.nome)) Preencher(FCombos.value(c.nome), c);
}

bool TfrmParRelatorio::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && d.recarregarAoAtivar) {
        // A message here would bring the window back to the front and ask
        // again; the lists read last stay and the log keeps why.
        try {
            RecarregarConsultas();
        } catch (const std::exception& x) {
            LogAviso(QStringLiteral("Relatorios"), QStringLiteral("listas não recarregadas"), MensagemDaExcecao(x));
        }
    }
    return QDialog::event(e);
}

QComboBox* TfrmParRelatorio::Consulta(const QString& nome) const { return FCombos.value(nome); }
QLineEdit* TfrmParRelatorio::Digitado(const QString& nome) const { return FDigitados.value(nome); }

void TfrmParRelatorio::Escolher(const QString& campo, int codigo) {
    QComboBox* cb = FCombos.value(campo);
    if (!cb) return;
    const int i = cb->findData(codigo);
    if (i >= 0) cb->setCurrentIndex(i);
}

TEscolhasRel TfrmParRelatorio::Escolhas() const {
    TEscolhasRel e;
    for (auto it = FCombos.constBegin(); it != FCombos.constEnd(); ++it) {
        e.codigos.insert(it.key(), it.value()->currentData().toInt());
        e.textos.insert(it.key(), it.value()->currentText());
    }
    for (auto it = FDigitados.constBegin(); it != FDigitados.constEnd(); ++it) e.textos.insert(it.key(), it.value()->text());
    e.periodo = d.periodo != TPeriodoRel::ComCaixa || chkPeriodo->isChecked();
    if (MaskInicio && !MaskInicio->Vazio()) e.ini = MaskInicio->Data();
    if (MaskFim && !MaskFim->Vazio()) e.fim = MaskFim->Data();
    e.empresaAtual = dados.idEmpresa;
    e.hoje = Relogio::Agora().date();
    return e;
}

void TfrmParRelatorio::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        e->accept();
        return Imprimir();
    }
    QDialog::keyPressEvent(e);
}

void TfrmParRelatorio::Filtrar() {
    if (chkPeriodo && !chkPeriodo->isChecked()) {
        // Without a period: the last 180 days up to today, shown in the fields.
        const QDate hoje = Relogio::Agora().date();
        MaskInicio->SetData(hoje.addDays(-180));
        MaskFim->SetData(hoje);
    }
    const TEscolhasRel e = Escolhas();
    const QString recusa = ConferirEscolhas(d, e);
    if (!recusa.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), recusa);
        return;
    }
    try {
        const TPedidoRel pedido = d.montar(dados.Conexao, e);
        const TLayoutRel* layout = LayoutDoModelo(pedido.modelo);
        TConsulta q = AbrirPedidoRelatorio(dados, pedido);
        grdResultado->clear();
        grdResultado->setRowCount(0);
        if (!layout) return;
        grdResultado->setColumnCount(static_cast<int>(layout->colunas.size()));
        QStringList titulos;
        for (const TColunaRel& c : layout->colunas) titulos << c.titulo;
        grdResultado->setHorizontalHeaderLabels(titulos);
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            const int linha = grdResultado->rowCount();
            grdResultado->insertRow(linha);
            for (int i = 0; i < layout->colunas.size(); ++i) {
                const TColunaRel& c = layout->colunas[i];
                const TCampo campo = q.Campo(c.campo);
                grdResultado->setItem(linha, i, new QTableWidgetItem(c.formato.isEmpty() ? campo.ComoTexto().trimmed()
                                                                                         : RelatorioHtml::FormatarValor(campo, c.formato)));
            }
        }
        grdResultado->resizeColumnsToContents();
        if (grdResultado->rowCount() == 0) MostrarErro(pedido.vazioTitulo, pedido.vazioMensagem);
    } catch (const std::exception& x) {
        Avisar(d.titulo, MensagemDaExcecao(x));
    }
}

void TfrmParRelatorio::Imprimir() {
    if (btnImprimir && !btnImprimir->isEnabled()) return;  // a run is going
    const TEscolhasRel e = Escolhas();
    const QString recusa = ConferirEscolhas(d, e);
    if (!recusa.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), recusa);
        return;
    }
    try {
        if (grdResultado) {
            // The layout is looked for first; an empty grid prints nothing.
            if (!ExisteLayout(d.montar(dados.Conexao, e).modelo + QStringLiteral(".fr3")))
                return void(Avisar(d.titulo, QStringLiteral("Arquivo Relatório não encontrado!")));
            if (grdResultado->rowCount() == 0) return;
        }
        TImpressaoEmCurso emCurso(btnImprimir);
        const TPedidoRel pedido = d.montar(dados.Conexao, e);
        ExecutarPedidoRelatorio(dados, pedido, [&emCurso] { emCurso.SoltarCursor(); });
    } catch (const std::exception& x) {
        Avisar(d.titulo, MensagemDaExcecao(x));
    }
}

TConsulta AbrirPedidoRelatorio(TDados& dados, const TPedidoRel& pedido) {
    TConsulta q(dados.Conexao, pedido.sql);
    Vincular(q, pedido.params);
    q.Abrir();
    return q;
}

int ExecutarPedidoRelatorio(TDados& dados, const TPedidoRel& pedido, const std::function<void()>& antesDeMostrar) {
    // The template name is resolved by the template loader, as every printout's.
    const TLayoutRel* layout = LayoutDoModelo(pedido.modelo);
    if (!layout || !ExisteLayout(pedido.modelo + QStringLiteral(".fr3"))) {
        if (pedido.exigeModelo) throw Excecao(QStringLiteral("Arquivo Relatório não encontrado!"));
        LogAviso(QStringLiteral("Relatorios"), QStringLiteral("layout ausente"), pedido.modelo);
        return 0;
    }
    if (!pedido.logArea.isEmpty()) LogPasso(pedido.logArea, pedido.logEvento, QStringLiteral("imprimir a lista"));
    TConsulta q = AbrirPedidoRelatorio(dados, pedido);
    const auto mostrar = [&antesDeMostrar] {
        if (antesDeMostrar) antesDeMostrar();
    };
    if (q.Vazia() && !pedido.vazioTitulo.isEmpty()) {
        mostrar();
        if (pedido.vazioComoErro) MostrarErro(pedido.vazioTitulo, pedido.vazioMensagem);
        else if (pedido.vazioComoInformacao) Informar(pedido.vazioTitulo, pedido.vazioMensagem);
        else Avisar(pedido.vazioTitulo, pedido.vazioMensagem);
        return 0;
    }
    TRelatorioHtml r(pedido.titulo, pedido.parametro);
    r.Exportacoes = layout->exportacoes;
    for (const QString& info : pedido.infos) r.AddInfo(info);
    for (const TColunaRel& c : layout->colunas) r.AddColuna(c.titulo, c.campo, Alinhamento(c.alin), c.formato, c.totalizar);
    if (!layout->grupo.isEmpty()) {
        r.DefinirGrupo(layout->grupo);
        for (const TColunaRel& c : layout->colunasGrupo) r.AddGrupoColuna(c.titulo, c.campo, Alinhamento(c.alin), c.formato);
    }
    for (const auto& [rotulo, valor] : pedido.resumoFixo) r.AddResumo(rotulo, valor, false);
    if (!pedido.sqlResumo.isEmpty()) {
        TConsulta s(dados.Conexao, pedido.sqlResumo);
        Vincular(s, pedido.paramsResumo);
        s.Abrir();
        for (const TFiguraRel& item : pedido.resumo)
            r.AddResumo(item.rotulo, s.Eof() || s.Campo(item.campo).EhNulo() ? Decimal() : s.Campo(item.campo).ComoDecimal(), false);
    }
    r.CarregarDataset(q);
    const int linhas = r.QtdLinhas();
    if (!pedido.logArea.isEmpty())
        LogInfo(pedido.logArea, pedido.logEvento, QStringLiteral("%1 lançamentos no relatório").arg(linhas));
    mostrar();
    r.Abrir();
    return linhas;
}

void RegistrarDialogosDeRelatorio(TRegistroShell& registro) {
    for (const QString& modelo : ModelosDeRelatorio())
        registro.Layout(modelo + QStringLiteral(".fr3"), [] { return TDefinicaoLayout{}; });
    for (const TDialogoRel& d : DialogosDeRelatorio()) {
        const TDialogoRel* def = &d;
        registro.Modal(d.item, d.item, [def](const TContextoTela& c) { return new TfrmParRelatorio(*def, c.dados, c.dono); });
    }
}
