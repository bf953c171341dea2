#pragma once
// The CFOP codes a consumer invoice (NFC-e) accepts, with the states'
// exceptions that allow CFOP 5949 or 5403 under a given CST or CSOSN, some only
// from a given date. Each item is checked before transmitting, so the user gets
// one clear message per item instead of a rejection.
#include "platform/fiscal/NFe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Environment of the note, as the layout numbers it.
enum class TAmbienteNFCe { Producao = 1, Homologacao = 2 };

struct TExcecaoCFOPNFCe {
    QString UF;
    QString CFOP;
    QString CST;    // normal regime
    QString CSOSN;  // Simples Nacional
    QString Descricao;
    int InicioHomologacao = 0;  // yyyymmdd; 0 = always
    int InicioProducao = 0;
};

const QStringList& CFOPsAceitosNFCe();
const QList<TExcecaoCFOPNFCe>& ExcecoesCFOPNFCe();

bool CFOPAceitoNFCe(const QString& cfop);
// The first exception of the state (any case) and CFOP in force for the
// environment on the date.
std::optional<TExcecaoCFOPNFCe> BuscarExcecaoCFOP(const QString& uf, const QString& cfop, TAmbienteNFCe ambiente,
                                                  const QDate& data);
// The states with an exception for the CFOP, each with its start when it is
// later than the date, joined by ", ".
QString UFsComExcecaoCFOP(const QString& cfop, TAmbienteNFCe ambiente, const QDate& data);
// Empty when the item may go out with that CFOP; else the message for the user.
QString MensagemCFOPNFCe(const QString& uf, const QString& cfop, const QString& cstItem, TAmbienteNFCe ambiente,
                         const QDate& data, int item, const QString& descricao, const QString& csosnItem);

bool ExcecaoCFOP5949(const QString& uf, TAmbienteNFCe ambiente, const QDate& data, QString& cfop, QString& cst,
                     QString& csosn);
// The CFOP 5949 exception of the state in force today in production.
bool ExcecaoCFOP5949DaUF(const QString& uf, QString& cfop, QString& cst, QString& csosn);

// The rejection-725 tolerance over the validation messages of one NFC-e: the
// CFOP of an item number (empty when there is none) comes from the caller.
// True when every non-blank line was a 725 of an item covered by an exception
// in force; the messages are then cleared.
bool TolerarRejeicao725(const QString& uf, TAmbienteNFCe ambiente, const QDate& data,
                        const std::function<QString(int item)>& cfopDoItem, QString& mensagens);

// Every item of every NFC-e (model 65) of the list: true when all pass; each
// refused item adds its message and a line break.
bool ValidarCFOPNFCe(const std::vector<TNFe>& notas, QString& mensagens);
// The tolerance above for the one NFC-e of the list (false for any other list).
bool TolerarRejeicao725(const std::vector<TNFe>& notas, QString& mensagens);
// The fiscal component's own business rule over a consumer note: a rejection
// 725 line ("725-... [nItem:N]") for every item whose CFOP is outside the
// NFC-e's list, the states' exceptions unknown to it. Empty for other models.
QString RegrasDoComponenteNFCe(const TNFe& nfe);
