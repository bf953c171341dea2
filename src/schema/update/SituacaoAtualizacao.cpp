#include "schema/update/SituacaoAtualizacao.h"

#include "core/log/Log.h"
#include "schema/localcopy/ModoLocal.h"
#include "core/dialogs/Dialogo.h"

#include <QLocale>

TInstantaneoAtualizador TInstantaneoAtualizador::De(const TAtualizador& at) {
    TInstantaneoAtualizador i;
    i.VersaoLocal = at.VersaoLocal();
    i.UrlManifesto = at.UrlManifesto();
    i.Manifesto = at.Manifesto();
    i.Pronta = at.TemPacotePronto();
    i.VersaoPronta = at.VersaoPronta();
    i.Estado = at.Estado();
    i.Descricao = at.DescricaoEstado();
    i.Baixados = at.BytesBaixados();
    i.Total = at.BytesTotal();
    i.Percentual = at.Percentual();
    i.Ocupado = at.Ocupado();
    return i;
}

QString FormatarTamanho(qint64 bytes) {
    if (bytes <= 0) return QStringLiteral("-");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (bytes < 1'048'576) return br.toString(bytes / 1024.0, 'f', 0) + QStringLiteral(" KB");
    return br.toString(bytes / 1'048'576.0, 'f', 1) + QStringLiteral(" MB");
}

bool VerificarAoAbrir(const TInstantaneoAtualizador& i) { return !i.UrlManifesto.isEmpty() && !i.Ocupado && !i.Pronta; }

namespace {
void LinhasDoServidor(const TInstantaneoAtualizador& i, QList<TLinhaSituacao>& l) {
    const TManifesto& m = i.Manifesto;
    if (i.UrlManifesto.isEmpty() || !m.Lido) return;
    if (m.Versao.Compare(i.VersaoLocal) <= 0) l.append({QStringLiteral("Versão no servidor"), m.Versao.Texto()});
    else l.append({QStringLiteral("Versão disponível"), m.Versao.Texto(), TCorSituacao::Verde});
    l.append({QStringLiteral("Tamanho do pacote"), FormatarTamanho(m.Tamanho)});
    if (m.Obrigatoria) l.append({QStringLiteral("Tipo"), QStringLiteral("atualização obrigatória"), TCorSituacao::Vermelho});
}

TCorSituacao CorDoEstado(TEstadoAtualizacao e) {
    switch (e) {
    case TEstadoAtualizacao::eaSemNovidade:
    case TEstadoAtualizacao::eaPronta: return TCorSituacao::Verde;
    case TEstadoAtualizacao::eaDisponivel: return TCorSituacao::Laranja;
    case TEstadoAtualizacao::eaErro: return TCorSituacao::Vermelho;
    default: return TCorSituacao::Normal;
    }
}
}

TSituacaoAtualizacao MontarSituacao(const TInstantaneoAtualizador& i, bool instalando) {
    TSituacaoAtualizacao s;
    const bool configurado = !i.UrlManifesto.isEmpty();
    s.Linhas.append({QStringLiteral("Versão instalada"), i.VersaoLocal.Completa()});
    if (configurado) s.Linhas.append({QStringLiteral("Procura em"), i.UrlManifesto});
    else s.Linhas.append({QStringLiteral("Servidor"), QStringLiteral("não configurado"), TCorSituacao::Laranja});
    LinhasDoServidor(i, s.Linhas);
    if (i.Pronta)
        s.Linhas.append({QStringLiteral("Pacote baixado"),
                         QStringLiteral("versão ") + i.VersaoPronta.Texto() + QStringLiteral(", conferido e pronto"), TCorSituacao::Verde});
    const bool baixando = i.Estado == TEstadoAtualizacao::eaBaixando;
    if (baixando)
        s.Linhas.append({QStringLiteral("Recebido"), FormatarTamanho(i.Baixados) + QStringLiteral(" de ") + FormatarTamanho(i.Total)});

    s.Estado = i.Descricao;
    if (s.Estado.isEmpty())
        s.Estado = configurado ? QStringLiteral("Clique em Procurar para ver se há versão nova.")
                               : QStringLiteral("Informe o endereço de atualização em Configurações > Central de Configurações > "
                                                "Sistema > Atualização e conexões.");
    s.CorEstado = CorDoEstado(i.Estado);
    s.BarraVisivel = baixando || i.Estado == TEstadoAtualizacao::eaConferindo;
    s.BarraPosicao = baixando ? i.Percentual : (s.BarraVisivel ? 100 : 0);

    if (i.Manifesto.Lido) {
        s.Notas = i.Manifesto.Notas.isEmpty() ? QStringLiteral("O servidor não publicou a lista de mudanças desta versão.")
                                              : QString(i.Manifesto.Notas)
                                                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                    .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                                    .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    } else {
        s.Notas = QStringLiteral("A lista de mudanças aparece aqui depois que o sistema consultar o servidor.");
    }
    s.Procurar = configurado && !i.Ocupado && !instalando;
    s.Baixar = i.Estado == TEstadoAtualizacao::eaDisponivel && !i.Ocupado && !instalando;
    // Never while a check or a download runs: the download empties the waiting folder.
    s.Instalar = i.Pronta && !i.Ocupado && !instalando;
    s.Fechar = !instalando;
    return s;
}

bool PodeTrocarOExecutavel(QString& aErro, int limiteMs) {
    QString motivo;
    if (TModoLocal::PodeTrocarExecutavel(TModoLocal::ConexaoDaCopia(), limiteMs, motivo)) return true;
    LogAviso(QStringLiteral("Atualizacao"), QStringLiteral("versao nova fica para o proximo fechamento"), motivo);
    aErro = QStringLiteral("Este computador trabalha pela cópia do banco, e a versão nova só entra depois que tudo o que "
                           "foi gravado nela chegar ao servidor. Tente de novo em alguns instantes.") +
            QStringLiteral("\r\n\r\n(") + motivo + QLatin1Char(')');
    return false;
}

bool InstalarPelaTela(TAtualizador& at, const std::function<void()>& encerrar) {
    const QString versao = at.VersaoPronta().Texto();
    if (!Confirmar(QStringLiteral("Instalar a versão ") + versao + QStringLiteral("?"),
                   QStringLiteral("O pacote já está baixado e conferido. A instalação leva alguns segundos."),
                   {QStringLiteral("O sistema vai fechar e abrir de novo sozinho."),
                    QStringLiteral("A versão atual fica guardada como cópia, e é apagada na abertura seguinte."),
                    QStringLiteral("Nenhum dado é alterado: a troca é só dos arquivos de programa.")},
                   QStringLiteral("Feche as outras telas antes de continuar."), QStringLiteral("Instalar e reiniciar"),
                   QStringLiteral("Agora não"), false))
        return false;
    QString erro;
    if (!PodeTrocarOExecutavel(erro)) {
        MostrarErro(QStringLiteral("Não foi possível instalar"), erro);
        return false;
    }
    if (!at.Aplicar(erro)) {
        MostrarErro(QStringLiteral("Não foi possível instalar"), erro);
        return false;
    }
    if (!at.Reiniciar())
        MostrarErro(QStringLiteral("Versão instalada"),
                    QStringLiteral("A versão nova foi instalada, mas o sistema não conseguiu abrir de novo sozinho. Abra o "
                                   "sistema de novo."));
    if (encerrar) encerrar();
    return true;
}
