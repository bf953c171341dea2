#include "ui/grid/GridColunas.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/grid/Grade.h"

#include <QHash>
#include <QScrollBar>
#include <QStyle>
#include <stdexcept>

namespace {
TBancoDasGrades g_banco;
QHash<QString, QString> g_padroes;   // grid -> ";CAMPO=S;CAMPO=N;"
QHash<QString, QString> g_rotulos;   // "GRID|CAMPO" -> label

QString Chave(const QString& s) { return s.trimmed().toUpper(); }

TConexao* ConexaoDasGrades() {
    if (g_banco.conexao) return g_banco.conexao();
    TDados* d = TDados::Atual();
    return d ? &d->Conexao : nullptr;
}

int EmpresaDasGrades() {
    if (g_banco.empresa) return g_banco.empresa();
    TDados* d = TDados::Atual();
    return d ? d->idEmpresa : 0;
}

TConexao& ConexaoOuFalha() {
    TConexao* c = ConexaoDasGrades();
    if (!c) throw std::runtime_error("sem conexao com o banco de dados");
    return *c;
}

QString CampoDa(const TGradeBS* grade, int i) { return Chave(grade->Coluna(i)->Campo()); }

void CapturarPadrao(const TGradeBS* grade, const QString& id) {
    if (g_padroes.contains(id)) return;
    QString padrao = QStringLiteral(";");
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        const QString campo = CampoDa(grade, i);
        if (!campo.isEmpty()) padrao += campo + (grade->Coluna(i)->Visivel() ? "=S;" : "=N;");
    }
    g_padroes.insert(id, padrao);
}
}

void DefinirBancoDasGrades(TBancoDasGrades banco) { g_banco = std::move(banco); }

void TGridColunas::DefinirPadrao(const QString& gridId, const QString& campos) {
    QString padrao = QStringLiteral(";");
    for (const QString& c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty()) padrao += Chave(c) + "=S;";
    g_padroes.insert(Chave(gridId), padrao);
}

void TGridColunas::DefinirRotulo(const QString& gridId, const QString& campo, const QString& rotulo) {
    if (campo.trimmed().isEmpty()) return;
    g_rotulos.insert(Chave(gridId) + QLatin1Char('|') + Chave(campo), rotulo);
}

QString TGridColunas::Rotulo(const TGradeBS* grade, const QString& gridId, int indice) {
    const QString titulo = grade->Coluna(indice)->Titulo().trimmed();
    if (!titulo.isEmpty()) return titulo;
    const QString rotulo = g_rotulos.value(Chave(gridId) + QLatin1Char('|') + CampoDa(grade, indice));
    return !rotulo.isEmpty() ? rotulo : CampoDa(grade, indice);
}

bool TGridColunas::Padrao(const TGradeBS* grade, const QString& gridId, int indice) {
    const auto it = g_padroes.constFind(Chave(gridId));
    if (it == g_padroes.constEnd()) return grade->Coluna(indice)->Visivel();
    return it->contains(QLatin1Char(';') + CampoDa(grade, indice) + "=S;");
}

int TGridColunas::IndiceDoCampo(const TGradeBS* grade, const QString& campo) {
    for (int i = 0; grade && i < grade->QtdColunas(); ++i)
        if (CampoDa(grade, i) == Chave(campo)) return i;
    return -1;
}

int TGridColunas::QtdVisiveis(const TGradeBS* grade) {
    int n = 0;
    for (int i = 0; grade && i < grade->QtdColunas(); ++i) n += grade->Coluna(i)->Visivel() ? 1 : 0;
    return n;
}

bool TGridColunas::Listado(const QString& campo, const QString& lista) {
    QString l = QLatin1Char(';') + lista.toUpper() + QLatin1Char(';');
    l.remove(QLatin1Char(' '));
    return l.contains(QLatin1Char(';') + Chave(campo) + QLatin1Char(';'));
}

void TGridColunas::Aplicar(TGradeBS* grade, const QString& gridId) {
    if (!grade || grade->QtdColunas() == 0) return;
    const QString id = Chave(gridId);
    CapturarPadrao(grade, id);
    QHash<QString, bool> escolha;
    try {
        TConsulta q(ConexaoOuFalha(),
                    QStringLiteral("select CAMPO, VISIVEL from GRID_COLUNA_CONFIG where FK_EMPRESA = :EMP and GRID = :GRD"));
        q.Param(QStringLiteral("EMP")).ComoInteiro(EmpresaDasGrades());
        q.Param(QStringLiteral("GRD")).ComoTexto(id);
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            escolha.insert(Chave(q.Campo(0).ComoTexto()), q.Campo(1).ComoTexto().trimmed().toUpper() != "N");
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Grid"), QStringLiteral("config de colunas indisponivel (") + id + ")",
                 QString::fromUtf8(e.what()));
        return;
    }
    grade->setUpdatesEnabled(false);
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        const auto it = escolha.constFind(CampoDa(grade, i));
        if (it != escolha.constEnd()) grade->Coluna(i)->SetVisivel(*it);
    }
    grade->setUpdatesEnabled(true);
}

void TGridColunas::Gravar(const TGradeBS* grade, const QString& gridId, const QString& ignorar) {
    if (!grade) return;
    const QString id = Chave(gridId);
    try {
        TConexao& conexao = ConexaoOuFalha();
        TTransacao tr(conexao);
        tr.Iniciar();
        TConsulta q(conexao,
                    QStringLiteral("update or insert into GRID_COLUNA_CONFIG (FK_EMPRESA, GRID, CAMPO, VISIVEL) "
                                   "values (:EMP, :GRD, :CPO, :VIS) matching (FK_EMPRESA, GRID, CAMPO)"),
                    &tr);
        for (int i = 0; i < grade->QtdColunas(); ++i) {
            const QString campo = CampoDa(grade, i);
            if (campo.isEmpty() || Listado(campo, ignorar)) continue;
            q.Param(QStringLiteral("EMP")).ComoInteiro(EmpresaDasGrades());
            q.Param(QStringLiteral("GRD")).ComoTexto(id);
            q.Param(QStringLiteral("CPO")).ComoTexto(campo);
            q.Param(QStringLiteral("VIS")).ComoTexto(grade->Coluna(i)->Visivel() ? "S" : "N");
            q.Executar();
        }
        tr.Commit();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Grid"), QStringLiteral("gravar config de colunas (") + id + ")",
                QString::fromUtf8(e.what()));
        throw;
    }
}

void TGridColunas::Restaurar(TGradeBS* grade, const QString& gridId) {
    if (!grade) return;
    const QString id = Chave(gridId);
    try {
        TConexao& conexao = ConexaoOuFalha();
        TTransacao tr(conexao);
        tr.Iniciar();
        TConsulta q(conexao, QStringLiteral("delete from GRID_COLUNA_CONFIG where FK_EMPRESA = :EMP and GRID = :GRD"),
                    &tr);
        q.Param(QStringLiteral("EMP")).ComoInteiro(EmpresaDasGrades());
        q.Param(QStringLiteral("GRD")).ComoTexto(id);
        q.Executar();
        tr.Commit();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Grid"), QStringLiteral("restaurar config de colunas (") + id + ")",
                QString::fromUtf8(e.what()));
        throw;
    }
    for (int i = 0; i < grade->QtdColunas(); ++i)
        if (!CampoDa(grade, i).isEmpty()) grade->Coluna(i)->SetVisivel(Padrao(grade, id, i));
}

void TGridColunas::Esquecer() {
    g_padroes.clear();
    g_rotulos.clear();
}

// ---- Elastic columns ---------------------------------------------------

int LarguraElasticaDisponivel(int larguraCliente, int larguraExterna, bool mostraBarra, int larguraDaBarra,
                              bool indicador) {
    int w = larguraCliente > 50 ? larguraCliente : larguraExterna;
    if (!mostraBarra) w -= larguraDaBarra;
    if (indicador) w -= 12;
    return w;
}

QList<int> LargurasElasticas(const QList<TColunaElastica>& colunas, const QString& pares, int disponivel) {
    QHash<QString, int> pesos;
    for (const QString& par : pares.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = int(par.indexOf(QLatin1Char('=')));
        const QString campo = Chave(igual < 0 ? par : par.left(igual));
        bool ok = false;
        const int peso = igual < 0 ? 0 : par.mid(igual + 1).trimmed().toInt(&ok);
        if (!campo.isEmpty()) pesos.insert(campo, ok ? peso : 1);
    }
    QList<int> larguras(colunas.size(), -1);
    QList<int> elasticas;
    int fixas = 0, total = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        if (!colunas[i].visivel) continue;
        const auto it = pesos.constFind(Chave(colunas[i].campo));
        if (it != pesos.constEnd() && !colunas[i].campo.trimmed().isEmpty()) {
            elasticas.append(i);
            total += *it;
        } else {
            fixas += colunas[i].largura + 1;
        }
    }
    if (elasticas.isEmpty() || total <= 0) return larguras;
    const int n = int(elasticas.size());
    const int livre = std::max(disponivel - fixas - n, 90 * n);
    int usado = 0;
    for (int k = 0; k < n; ++k) {
        const int i = elasticas[k];
        int w = k == n - 1 ? livre - usado : int(qint64(pesos.value(Chave(colunas[i].campo))) * livre / total);
        usado += w;
        larguras[i] = std::max(w, 60);
    }
    return larguras;
}

void AjustarColunasElasticas(TGradeBS* grade, const QString& pares) {
    if (!grade || grade->QtdColunas() == 0) return;
    QList<TColunaElastica> colunas;
    for (int i = 0; i < grade->QtdColunas(); ++i)
        colunas.append({grade->Coluna(i)->Campo(), grade->Coluna(i)->Visivel(), grade->Coluna(i)->Largura()});
    const int barra = grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int disponivel = LarguraElasticaDisponivel(grade->viewport()->width() + (grade->Indicador() ? 12 : 0),
                                                     grade->width(), grade->verticalScrollBar()->isVisible(), barra,
                                                     grade->Indicador());
    const QList<int> larguras = LargurasElasticas(colunas, pares, disponivel);
    for (int i = 0; i < larguras.size(); ++i)
        if (larguras[i] >= 0) grade->Coluna(i)->SetLargura(larguras[i]);
}
